/*
 * Gathers the fixed texts of the game's analytics calls in one place, as compile-time constants
 * with no state. The prefixes sort them into custom events, a counter, pages and the keys of extra
 * page data. The text on the right is what gets reported, so renaming a constant changes nothing
 * outside the code, while editing its text starts a new name in the reports.
 */
#pragma once
// Page, counter and event names the game reports to analytics.

namespace zintaro::analytics {

// The members are plain C strings: == between them compares addresses, and joining two needs a
// std::string on one side.
struct AnalyticsTags {
    // A separate name from the "GameEnd-Failed" page; the two texts do not match each other.
    static constexpr const char* LEVEL_FAILED = "LevelFailed";
    static constexpr const char* CUSTOMEVENT_CONTENT_COMPLETE = "ContentComplete";
    // The constant mixes two naming styles, but its text follows the same pattern as the other
    // event names.
    static constexpr const char* CUSTOMEVENT_InventoryUpdateUse = "InventoryUpdateUse";
    static constexpr const char* COUNTER_POWERUP_USED = "PowerupsUsed";
    static constexpr const char* PAGE_LEVEL_SELECT_SCREEN = "LevelSelect";
    // Constant and text differ here: the intro panel is reported as "TitleScreen".
    static constexpr const char* PAGE_INTRO_PANEL = "TitleScreen";
    static constexpr const char* PAGE_GAMESTART = "GameStart";
    // Sent as "GameEnd-Succeeded" or "GameEnd-Failed".
    static constexpr const char* PAGE_GAMEEND = "GameEnd";
    static constexpr const char* PAGE_GAME_LOAD = "GameLoad";
    static constexpr const char* PAGE_GET_COINS_POPUP = "GetCoinsPopup";
    static constexpr const char* PAGE_GET_LIVES_POPUP = "GetLivesPopup";
    static constexpr const char* PAGE_PAY_FOR_COINS_CONFIRMATION = "PayForCoinsConfirmation";
    static constexpr const char* PAGE_PAY_FOR_LIVES_CONFIRMATION = "PayForLivesConfirmation";
    static constexpr const char* PAGE_BUY_EXTRA_MOVES = "BuyExtraMoves";
    static constexpr const char* PAGE_PAUSE_POPUP = "PausePopup";
    static constexpr const char* PAGE_RATE_GAME_POPUP = "RateGamePopup";
    static constexpr const char* PAGE_GAME_STORE_PAGE_FROM_RATE_GAME_POPUP = "GameStorePageFromRateGamePopup";
    static constexpr const char* PAGE_CHEAT_INTO_LEVEL = "CheatIntoLevel";
    // The page group also holds button clicks, which are told apart from screens only by the
    // "ButtonClicked" ending of their texts.
    static constexpr const char* PAGE_WATCH_AD_FOR_COINS_BUTTON_CLICKED = "WatchAdForCoinsButtonClicked";
    static constexpr const char* PAGE_BUY_COINS_BUTTON_CLICKED = "BuyCoinsButtonClicked";
    static constexpr const char* PAGE_REFILL_LIVES_BUTTON_CLICKED = "RefillLivesButtonClicked";
    static constexpr const char* PAGE_COINS_DISPLAY_BUY_BUTTON_CLICKED = "CoinsDisplayBuyButtonClicked";
    static constexpr const char* PAGE_EXPLAIN_GIFT_ICON_POPUP = "ExplainGiftIconPopup";
    static constexpr const char* PAGE_AD_PLACEMENT_POTENTIAL = "AdPlacementPotential";
    // Sent with page-view number -1: the counter of the game does not advance.
    static constexpr const char* PAGE_AD_PLACEMENT_FILLED = "AdPlacementFilled";

    // Extra data keys of the page views.
    static constexpr const char* KEY_GAME_PLAY_ID = "GamePlayId";
    static constexpr const char* KEY_LEVEL = "Level";
    static constexpr const char* KEY_NUM_EXTRA_MOVE_PURCHASES = "NumExtraMovePurchases";
    static constexpr const char* KEY_PERCENT_WIN_PROGRESS = "PercentWinProgress";
    static constexpr const char* KEY_PAGE = "Page";
    // This key and the two after it that begin in lower case are spelled unlike the other keys;
    // JSON member names are case-sensitive, so the spelling has to be kept exactly.
    static constexpr const char* KEY_NUM_PLAYER_CURRENCY = "numPlayerCurrency";
    static constexpr const char* KEY_ITEM_ID = "itemID";
    static constexpr const char* KEY_HAS_ENOUGH_CURRENCY_TO_REFILL_LIVES = "hasEnoughCurrencyToRefillLives";
    static constexpr const char* KEY_AD_TYPE = "AdType";
};

}  // namespace zintaro::analytics

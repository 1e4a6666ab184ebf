/*
 * Carries the board game's announcements as an event made of a type text, a payload value and a
 * bubbles flag. Senders and listeners meet only through the type text, so both sides should use
 * the constants here rather than retype the strings. The text is handed to the base event
 * unchanged, and a copy made for passing on is built again through the same constructor.
 */
#pragma once
#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::board::events {

// The game's own event: a type text, a payload and a bubbles flag. The type
// constants are the texts that travel; several differ from their names.
class GameEvent : public platform::events::Event {
public:
    // Here the name and the text are the same, but many entries below use a camel-case text
    // instead, so the text can't be derived from the constant's name.
    static constexpr std::string_view GAMEEND_STARS_ANIMATION_COMPLETED = "GAMEEND_STARS_ANIMATION_COMPLETED";
    static constexpr std::string_view GAMEEND_PANEL_CLOSE = "gameendPanelClose";
    // The text that travels has nothing in common with the name: anything that matches or logs the
    // raw string sees "FUE_FORCE_CHANGE_LEVEL". Searching for the constant's name alone will miss
    // such places.
    static constexpr std::string_view REQUEST_SAVE_LEVEL_SCORE = "FUE_FORCE_CHANGE_LEVEL";
    static constexpr std::string_view REQUEST_SAVE_DATA = "REQUEST_SAVE_DATA";
    static constexpr std::string_view LEVEL_SELECTED = "LEVEL_SELECTED";
    static constexpr std::string_view LEVEL_SELECT_BUTTON_CLICKED = "levelSelectButtonClicked";
    static constexpr std::string_view LEVEL_CREATED = "LEVEL_CREATED";
    static constexpr std::string_view LEVEL_COMPLETED = "LEVEL_COMPLETED";
    static constexpr std::string_view LEVEL_CONTINUE = "LEVEL_CONTINUE";
    static constexpr std::string_view LEVEL_FAILED = "LEVEL_FAILED";
    // BoardStats::update dispatches this on itself as its last step, after all the counts and the
    // score are written, so a listener that reads the stats during the event sees one consistent
    // recount.
    static constexpr std::string_view STATISTICS_UPDATED = "STATISTICS_UPDATED";
    static constexpr std::string_view SHOW_GOAL = "showGoal";
    static constexpr std::string_view GLASS_SPACE_TAKE_DAMAGE = "glassSpaceTakeDamage";
    static constexpr std::string_view NUM_MOVES_MADE_CHANGED = "numMovesMadeChanged";
    static constexpr std::string_view PLAYER_OUT_OF_MOVES = "playerOutOfMoves";
    static constexpr std::string_view SCORE_CHANGED = "scoreChanged";
    static constexpr std::string_view TILES_STATUS_UPDATE = "tilesStatusUpdate";
    static constexpr std::string_view POWERUP_METER_FILLED = "powerupMeterFilled";
    // Name and text share this exact spelling, and a listener that writes the text by hand must
    // match it letter for letter.
    static constexpr std::string_view GROUP_HIGHLIGHED = "GROUP_HIGHLIGHED";
    static constexpr std::string_view LEVEL_COMPLETE_PARTY_ENDED = "levelCompletePartyEnded";
    static constexpr std::string_view LEVEL_COMPLETE_PARTY_STARTED = "LEVEL_COMPLETE_PARTY_STARTED";
    static constexpr std::string_view NO_POSSIBLE_MOVES = "NO_POSSIBLE_MOVES";
    static constexpr std::string_view RESHUFFLE_STARTED = "RESHUFFLE_STARTED";
    static constexpr std::string_view ADD_EXTRA_MOVES = "ADD_EXTRA_MOVES";
    // The name says IN while the text says ON; only the text is compared when events are matched.
    static constexpr std::string_view ADD_MOVES_IN_FIRE_EFFECT = "ADD_MOVES_ON_FIRE_EFFECT";
    static constexpr std::string_view REGULAR_LEVELS_COMPLETED = "REGULAR_LEVELS_COMPLETED";
    static constexpr std::string_view LEVELS_COMPLETED_ANIMATION_STARTED = "LEVELS_COMPLETED_ANIMATION_STARTED";
    static constexpr std::string_view LEVELS_COMPLETED_ANIMATION_COMPLETED = "LEVELS_COMPLETED_ANIMATION_COMPLETED";
    static constexpr std::string_view POWERUP_USED = "POWERUP_USED";
    static constexpr std::string_view BUY_EXTRA_MOVES_ATTEMPT = "buyExtraMovesAttempt";
    static constexpr std::string_view DECLINE_EXTRA_MOVES = "declineExtraMoves";
    static constexpr std::string_view COINS_DISPLAY_CLICKED = "COINS_DISPLAY_CLICKED";
    static constexpr std::string_view ON_CLOSE_GET_COINS_POPUP = "onCloseGetCoinsPopup";
    static constexpr std::string_view EXTRA_MOVES_BUY_SUCCESS = "EXTRA_MOVES_BUY_SUCCESS";
    static constexpr std::string_view EXTRA_MOVES_BUY_FAILED = "EXTRA_MOVES_BUY_FAILED";
    static constexpr std::string_view LOGIN_PROPOSITION_ACCEPTED = "LOGIN_PROPOSITION_ACCEPTED";
    static constexpr std::string_view LOGIN_PROPOSITION_ABORTED = "LOGIN_PROPOSITION_ABORTED";
    static constexpr std::string_view NUM_COINS_CHANGED = "numCoinsChanged";
    static constexpr std::string_view BUY_COINS_BUTTON_CLICKED = "buyCoinsButtonClicked";
    static constexpr std::string_view WATCH_AD_FOR_COINS_BUTTON_CLICKED = "watchAdForCoinsButtonClicked";
    static constexpr std::string_view SHOW_INTERSTITIAL_AD = "showInterstitialAd";
    static constexpr std::string_view PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD = "playerJustEarnedCurrencyFromOptInAd";
    static constexpr std::string_view PLAYER_JUST_EARNED_CURRENCY_FROM_PURCHASE = "playerJustEarnedCurrencyFromPurchase";
    static constexpr std::string_view PLAYER_JUST_REFILLED_LIVES = "playerJustRefilledLives";
    static constexpr std::string_view SHOW_LOADING_AND_CLOSE_LEVEL_SELECT = "showLoadingAndCloseLevelSelect";

    // The payload comes before the bubbles flag here, while FueEvent, GoalEvent and
    // CollapseMechanicsEvent take the flag second. Keep the order in mind when switching between
    // them; the base constructor still receives type, flag, data.
    explicit GameEvent(std::string_view type, platform::data::Value data = {}, bool bubbles = false)
        : Event(type, bubbles, std::move(data)) {}

    // A new event with the same type, data and bubbles flag (object references are shared, not copied).
    std::unique_ptr<GameEvent> clone() const { return std::make_unique<GameEvent>(type(), data(), bubbles()); }
};

}  // namespace zintaro::gameplay::board::events

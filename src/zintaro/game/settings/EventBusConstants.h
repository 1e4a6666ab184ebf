/*
 * Names the bus topics and the events sent on them as compile-time string views, so that senders
 * and listeners share one spelling instead of repeating literals. The events stand in three
 * groups, for the interface, achievements and game services, and the start of each value shows its
 * group. A mistyped literal would simply match nothing, whereas a mistyped constant does not
 * compile.
 */
#pragma once
#include <string_view>

namespace zintaro::game::settings {

// Bus topics and the events sent on them; each of these events travels with its topic.
class EventBusConstants {
public:
    EventBusConstants() = delete;
    // The one topic whose value is in upper case; the other three are lower case, so a literal
    // written by analogy would not match it.
    static constexpr std::string_view TOPIC_UI = "TOPIC_UI";
    static constexpr std::string_view TOPIC_ACHIEVEMENTS = "topic_achievements";
    static constexpr std::string_view TOPIC_GAME_SERVICES = "topic_game_services";
    static constexpr std::string_view TOPIC_AUTHORIZATION = "topic_authorization";

    static constexpr std::string_view UI_EVENT_LOGIN_TO_GAMESERVICE = "uiEventLoginToGameService";
    static constexpr std::string_view UI_EVENT_LOGOUT_FROM_GAMESERVICE = "uiEventLogoutFromGameService";
    static constexpr std::string_view UI_EVENT_SHOW_GAMESERVICE_ACHIEVEMENTS = "uiEventShowGameserviceAchievements";
    static constexpr std::string_view UI_EVENT_SHOW_GAMESERVICE_LEADERBOARD = "uiEventShowGameserviceLeaderboard";
    static constexpr std::string_view UI_EVENT_BACK_BUTTON_PRESSED = "uiEventBackButtonPressed";

    static constexpr std::string_view ACHIEVEMENTS_EVENT_TILE_WAS_DESTROYED = "achEventTileWasDestroyed";
    static constexpr std::string_view ACHIEVEMENTS_EVENT_BADDIE_TILE_WAS_DESTROYED = "achEventBaddieTileWasDestroyed";
    static constexpr std::string_view ACHIEVEMENTS_EVENT_POWERUP_WAS_APPLIED = "achEventPowerupWasApplied";
    static constexpr std::string_view ACHIEVEMENTS_EVENT_LAST_LEVEL_COMPLETED = "achEventLastLevelCompleted";
    static constexpr std::string_view ACHIEVEMENTS_EVENT_CHAIN_WAS_BROKEN = "achEventChainWasBroken";

    // These values start with gameServices, while the interface events that concern the game
    // service start with uiEvent.
    static constexpr std::string_view GAME_SERVICES_LOGGED_IN = "gameServicesLoggedIn";
    static constexpr std::string_view GAME_SERVICES_LOGGED_OUT = "gameServicesLoggedOut";
    static constexpr std::string_view GAME_SERVICES_LB_SEND_STARS = "gameServicesLbSendStars";
};

}  // namespace zintaro::game::settings

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace gameservice {
class IGameServicesProvider;
}
namespace platform::runtime {
class Settings;
}

namespace core::social {

// The game's link to Play Games: the title and level-select buttons (topic
// "TOPIC_UI") and the board's achievement events ("topic_achievements") become
// provider calls at once; the provider's sign-in results become
// "gameServicesLoggedIn" / "gameServicesLoggedOut" on "topic_game_services".
class GameServiceManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::social::GameServiceManager";

    // The Play Games ids: settings of the build (see configure).
    static inline std::string ACH_ID_TILE_HERO = "CgkIzNbq4ZAOEAIQAQ";
    static inline std::string ACH_ID_POWER_MASTER = "CgkIzNbq4ZAOEAIQAg";
    static inline std::string ACH_ID_MASTER_OF_ZR = "CgkIzNbq4ZAOEAIQAw";
    static inline std::string ACH_ID_FREE = "CgkIzNbq4ZAOEAIQBA";
    static inline std::string ACH_ID_MASK_COLLECTOR = "CgkIzNbq4ZAOEAIQBQ";
    // The settings keys of the six ids.
    static constexpr const char* SETTING_ACH_TILE_HERO = "playGames.achTileHero";
    static constexpr const char* SETTING_ACH_POWER_MASTER = "playGames.achPowerMaster";
    static constexpr const char* SETTING_ACH_MASTER_OF_ZR = "playGames.achMasterOfZr";
    static constexpr const char* SETTING_ACH_FREE = "playGames.achFree";
    static constexpr const char* SETTING_ACH_MASK_COLLECTOR = "playGames.achMaskCollector";
    static constexpr const char* SETTING_LEADERBOARD = "playGames.leaderboard";

    GameServiceManager() = default;
    ~GameServiceManager();
    GameServiceManager(const GameServiceManager&) = delete;
    GameServiceManager& operator=(const GameServiceManager&) = delete;

    // Takes the six ids from the settings where they are set and not empty.
    static void configure(const platform::runtime::Settings& settings);
    static const std::string& leaderboardId() { return LEADERBOARD_ID; }

    void initialize(app::IApplicationContext& context);
    // With its services given directly (tests).
    void initialize(eventbus::IQovEventBus* eventBus, ::gameservice::IGameServicesProvider* provider);
    void reportAchievement(const std::string& id, int32_t steps);
    bool isAuthenticated();
    void destroy();

    // The handlers of the scene and provider events.
    void onLogin(platform::events::Event&);
    void onLogout(platform::events::Event&);
    void onShowAchievements(platform::events::Event&);
    void onShowLeaderboard(platform::events::Event&);
    void onSendStars(platform::events::Event&);
    void onTileDestroyed(platform::events::Event&);
    void onPowerupApplied(platform::events::Event&);
    void onLastLevelCompleted(platform::events::Event&);
    void onChainBroken(platform::events::Event&);
    void onBaddieTileDestroyed(platform::events::Event&);
    void onSignedOut(platform::events::Event&);
    void onSignedIn(platform::events::Event&);
    void onSignInFailed(platform::events::Event&);

private:
    void subscribe();

    static inline std::string LEADERBOARD_ID = "CgkIzNbq4ZAOEAIQBg";

    app::IApplicationContext* _context = nullptr;
    eventbus::IQovEventBus* _eventBus = nullptr;
    ::gameservice::IGameServicesProvider* _provider = nullptr;
};

}  // namespace core::social

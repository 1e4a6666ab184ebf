#pragma once
// The global game data: one object for the run. It owns the level catalogue,
// the settings, the statistics and the player's economy, holds the services
// other parts hand it, and saves settings, player data and a copy of the high
// scores as one JSON record under "dataAccessor".
#include <memory>
#include <string>

#include "platform/data/Value.h"
#include "zintaro/game/settings/GameSettings.h"
#include "zintaro/game/settings/PlayerData.h"
#include "zintaro/game/settings/levels/LevelsSystem.h"
#include "zintaro/game/settings/statistics/Statistics.h"

namespace core::app {
class IApplicationContext;
}
namespace core::data {
class ILaunchVars;
}
namespace core::eventbus {
class IQovEventBus;
}

namespace zintaro::gameplay::board::score {
class ScoreAggregator;
}

namespace zintaro::game::settings {

class DataAccessor {
public:
    static constexpr const char* STORE_KEY = "dataAccessor";
    // A record that cannot be loaded is kept here for support, untouched.
    static constexpr const char* DAMAGED_STORE_KEY = "dataAccessor_damaged";

    // What initialize takes from the application context.
    struct Services {
        core::storage::IStorageManager* storage = nullptr;
        core::eventbus::IQovEventBus* eventBus = nullptr;
        GameSettings::SetSoundTypeVolume setSoundTypeVolume;
    };

    static DataAccessor& instance();
    // Drops the instance; the next instance() creates a fresh one (tests).
    static void resetInstance();

    // Builds the owned objects and restores the saved record member by member,
    // then logs the purse ("purse: 190 coins, 5 lives"). A record that is not
    // text, not JSON or not a JSON object loads as defaults; a member of the
    // wrong type keeps its default and one out of range is clamped, while every
    // other member loads. Either way the record as stored is copied to
    // DAMAGED_STORE_KEY and each fault is named in one log line.
    void initialize(core::app::IApplicationContext& context);
    void initialize(const Services& services);
    // Writes the whole record; false when it did not reach the device.
    bool save();
    // The record as save() writes it.
    platform::data::Value getAsObject() const;
    // True while saves reach the device (the store is on a file and writes work).
    bool isSavingWorking() const;

    levels::LevelInfo* getCurrentLevelInfo();

    core::ads::IAdMediator* adMediator() const { return _adMediator; }
    void setAdMediator(core::ads::IAdMediator* mediator);
    core::notifications::INotificationManager* notificationManager() const { return _notificationManager; }
    void setNotificationManager(core::notifications::INotificationManager* manager);
    // The effects service of the current game panel, as an object reference
    // (read back with as<EffectsManager>()); kept until the next panel replaces it.
    const platform::data::Value& effectsManager() const { return _effectsManager; }
    void setEffectsManager(platform::data::Value manager) { _effectsManager = std::move(manager); }
    core::data::ILaunchVars* launchVars() const { return _launchVars; }
    void setLaunchVars(core::data::ILaunchVars* vars) { _launchVars = vars; }

    int currentLevel() const { return _currentLevel; }
    void setCurrentLevel(int index) { _currentLevel = index; }
    const std::string& gameplayId() const { return _gameplayId; }
    void setGameplayId(std::string id) { _gameplayId = std::move(id); }
    const std::string& gameMode() const { return _gameMode; }
    void setGameMode(std::string mode) { _gameMode = std::move(mode); }
    int numPageViews() const { return _numPageViews; }
    void setNumPageViews(int n) { _numPageViews = n; }

    // The running score of the level being played; lives for the whole run.
    gameplay::board::score::ScoreAggregator& scoreAggregator();
    levels::LevelsSystem* levelSystem() const { return _levelSystem.get(); }
    statistics::Statistics* statistics() const { return _statistics.get(); }
    GameSettings* gameSettings() const { return _gameSettings.get(); }
    PlayerData* playerData() const { return _playerData.get(); }
    core::storage::IStorageManager* storage() const { return _storage; }

private:
    // The "purse" play event {coins, lives} of the player data as it is now.
    void emitPurse() const;
    void load();
    void keepDamaged(const std::string& text, const std::string& fault);
    bool keepCopy(const std::string& text);
    static std::string copyNote(bool kept);

    core::app::IApplicationContext* _context = nullptr;
    core::ads::IAdMediator* _adMediator = nullptr;
    platform::data::Value _effectsManager;
    core::storage::IStorageManager* _storage = nullptr;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
    core::notifications::INotificationManager* _notificationManager = nullptr;
    int _currentLevel = 0;
    std::unique_ptr<levels::LevelsSystem> _levelSystem;
    std::unique_ptr<statistics::Statistics> _statistics;
    std::string _gameplayId;
    int _numPageViews = 0;
    core::data::ILaunchVars* _launchVars = nullptr;
    std::unique_ptr<GameSettings> _gameSettings;
    std::string _gameMode;
    std::unique_ptr<PlayerData> _playerData;
    std::shared_ptr<gameplay::board::score::ScoreAggregator> _scoreAggregator;
};

}  // namespace zintaro::game::settings

#pragma once
// One level's gameplay controller as the app's game state runs it, on the
// real frame services, board model, state machines, panel manager and local
// store (SQLite in a temporary folder), with recording analytics and sounds.
// The screens the gameplay opens are stand-ins that note their openings
// (unless a test registers the real ones); without a game panel the rig
// finishes the level-complete title itself, as the panel's title would.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/ApplicationContext.h"
#include "core/eventbus/EventBusProxy.h"
#include "core/fsm/DefaultFSMFactory.h"
#include "core/panels/Panel.h"
#include "core/panels/panelManager/PanelManager.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "support/RecordingAnalyticManager.h"
#include "support/RecordingSoundManager.h"
#include "support/ServiceMap.h"
#include "support/TempDir.h"

namespace zintaro::gameplay::core {
class GameplayController;
}

namespace testsupport {

// A panel that only notes that it was opened, and with what.
class NotingPanel : public core::panels::Panel {
public:
    using Panel::Panel;
    // Every opening of a noting panel, in order: (name, data).
    static std::vector<std::pair<std::string, platform::data::Value>>& openings();

protected:
    void open() override;
};

// The local store, with every write also noted in a journal.
class JournalStore : public core::storage::IStorageManager {
public:
    JournalStore(std::filesystem::path dir, std::vector<std::string>* journal)
        : _store("zintaroSO", "/", std::move(dir)), _journal(journal) {}
    bool saveData(const std::string& name, const platform::data::Value& value) override {
        _journal->push_back("save " + name + " " + value.dump());
        return _store.saveData(name, value);
    }
    platform::data::Value loadData(const std::string& name) override { return _store.loadData(name); }
    platform::data::Value loadOrSetDefaultData(const std::string& name, const platform::data::Value& value) override {
        return _store.loadOrSetDefaultData(name, value);
    }
    void clearData() override { _store.clearData(); }
    void destroy() override { _store.destroy(); }
    bool isPersistent() const override { return _store.isPersistent(); }
    bool isSavingWorking() const override { return _store.isSavingWorking(); }

private:
    core::storage::StorageManagerLocalStore _store;
    std::vector<std::string>* _journal;
};

class GameplayRig {
public:
    // `levels`: the inside of the level file's Levels element. The panels
    // named go on the panel manager as noting stand-ins.
    explicit GameplayRig(const std::string& levels,
                         const std::vector<std::string>& notedPanels = {"PausePanel", "GameEndPanel", "RateGamePopup",
                                                                        "GoalPanel", "DefaultMessage"});
    ~GameplayRig();
    GameplayRig(const GameplayRig&) = delete;
    GameplayRig& operator=(const GameplayRig&) = delete;

    // A level of `slots` colours with a layout, moves, a score goal and star thresholds.
    static std::string level(const std::string& layout, int slots, int moves, int scoreGoal,
                             const std::string& extra = "<StarThresholds><ST_1>1</ST_1><ST_2>2</ST_2><ST_3>3</ST_3></StarThresholds>");

    // As the game state's entry: the current level, a fresh score, a new
    // controller, its initialize and startLevel.
    void enter(int level);
    // As the game state's exit: dispose the controller (freed on a later
    // loop turn) and close the level's panels by name, "DefaultMessage" included.
    void leave();
    // Logic ticks of 33 ms as the main loop gives them, each followed by a render.
    void tick(int n = 1);
    // Ticks until the board is at rest and nothing of the level's end is pending; false when it never got there.
    bool settle(int limit = 3000);
    // Taps the cell's tile as the game panel does; false without a tile.
    bool tap(int col, int row);
    // Taps the first plain group of two or more tiles (column by column); false when there is none.
    bool tapAnyGroup();
    // One loop turn of the rig's queue (frees what was released).
    void turn();
    // The gameplay machine's current state ("" without one).
    std::string state() const;

    zintaro::gameplay::core::GameplayController& gameplay() { return *_gameplay; }
    std::shared_ptr<zintaro::gameplay::core::GameplayController> gameplayPtr() { return _gameplay; }
    core::app::ApplicationContext& context() { return _context; }
    core::eventbus::EventBusProxy& bus() { return _bus; }
    core::panels::panelManager::PanelManager& panels() { return *_panels; }
    ServiceMap& services() { return _services; }
    platform::scene::Stage& stage() { return _stage; }
    platform::runtime::ManualClock& clock() { return _clock; }
    JournalStore& store() { return *_store; }
    const std::filesystem::path& dataDir() const { return _dir.path(); }

    RecordingAnalyticManager analytics;
    RecordingSoundManager sounds;
    // Every "REQUEST_SAVE_DATA" seen on the bus.
    int saveRequests = 0;
    // The lines of `analytics.calls` that begin with the text, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        return analytics.callsStartingWith(prefix);
    }
    int ticks = 0;

private:
    TempDir _dir{"zintaro-gameplay"};
    platform::runtime::ManualClock _clock;
    platform::runtime::LoopQueue _queue{&_clock};
    platform::data::Dict _params{{"param.EventBusModule.usePoolManager", true}};
    core::poolmanager::DefaultPoolManagerImplementation _pools;
    core::eventbus::EventBusProxy _bus{&_pools, &_params};
    core::fsm::DefaultFSMFactory _fsm{&_bus, &_pools};
    ServiceMap _services;
    core::app::ApplicationContext _context;
    platform::scene::Stage _stage{480, 740};
    std::shared_ptr<platform::scene::Sprite> _root = std::make_shared<platform::scene::Sprite>();
    std::unique_ptr<core::panels::panelManager::PanelManager> _panels;
    std::unique_ptr<JournalStore> _store;
    std::shared_ptr<zintaro::gameplay::core::GameplayController> _gameplay;
    bool _titlePending = false;
    platform::events::ListenerKey _saveKey, _titleKey;
};

}  // namespace testsupport

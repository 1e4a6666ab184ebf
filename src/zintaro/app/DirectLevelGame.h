#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/game/IGame.h"
#include "platform/data/Value.h"
#include "platform/events/Event.h"

namespace core::app {
class IApplicationContext;
}
namespace platform::display {
class NativeStage;
}
namespace zintaro::game::fsm {
class AppFsmChangeStateEvent;
}
namespace zintaro::gameplay::core {
class GameplayController;
}

namespace zintaro::app {

class StorageManager;

// The way into a level from the command line (`--level N`, `--seed S`) until
// the game shell exists: a game object that wraps the configurator's own and,
// once started, opens level N of the package's level file at once, without
// title or level select. It does what the game's first state and its game
// state would do for that: it loads the global game data (when the wrapped
// game has not), registers the six bitmap fonts and the level screen's panels,
// reads the level catalogue, and runs the level's gameplay controller on the
// game's ticks and frames. The seed goes to the rules' random stream just
// before the level is built, so that the board is the one the board
// simulator builds for the same level and seed.
//
// While a level is on screen the Back key becomes "uiEventBackButtonPressed"
// on "TOPIC_UI", as the game object does outside the title. A request for
// "LevelsSelectState" leaves the level (the controller is
// disposed and the level's panels closed, as the game state's exit does); a
// later LEVEL_SELECTED {level} opens that level (the tutorial's way to the
// next level).
class DirectLevelGame : public core::game::IGame {
public:
    static constexpr const char* LEVEL_FILE = "assets/config/levels.xml";

    DirectLevelGame(std::unique_ptr<core::game::IGame> inner, const platform::data::Dict& gameParams, int level,
                    std::optional<uint64_t> seed);
    ~DirectLevelGame() override;

    void initialize() override;
    void start() override;
    void pause() override;
    void resume() override;
    bool isPaused() const override;
    void updateLogic(double dt) override;
    void render(double factor) override;
    void destroy() override;

    // Registers the six bitmap fonts of the texture set in use from the file
    // cache and the game atlas; false with `error` naming the file at fault.
    static bool registerFonts(core::app::IApplicationContext& context, std::string& error);
    // Registers the level screen's panels with the panel manager.
    static void registerLevelPanels(core::app::IApplicationContext& context);
    // What the game state's exit does: the controller is disposed (and freed
    // on a later loop turn, as the request may come from its own handlers)
    // and the level's panels are closed by name, the message box included.
    static void exitLevel(std::shared_ptr<gameplay::core::GameplayController> gameplay,
                          core::app::IApplicationContext& context);

    gameplay::core::GameplayController* gameplay() const { return _gameplay.get(); }
    core::game::IGame* inner() const { return _inner.get(); }

private:
    bool prepare();
    void openLevel(int index, std::optional<uint64_t> seed);
    void leaveLevel();
    void onAppStateRequest(game::fsm::AppFsmChangeStateEvent& event);
    void onLevelSelected(platform::events::Event& event);
    void onKeyDown(platform::events::Event& event);

    std::unique_ptr<core::game::IGame> _inner;
    core::app::IApplicationContext* _context = nullptr;
    int _level;
    std::optional<uint64_t> _seed;
    std::shared_ptr<gameplay::core::GameplayController> _gameplay;
    std::unique_ptr<StorageManager> _saveTrigger;
    platform::display::NativeStage* _nativeStage = nullptr;
    bool _prepared = false;
    bool _pendingLevel = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _listening = false;
};

}  // namespace zintaro::app

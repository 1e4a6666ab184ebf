#pragma once
// A level on screen in the booted app (BootRig, headless): the real modules,
// the package's media, the level screen's panels and fonts registered as the
// game registers them, the level catalogue (the package's or a test's), and a
// gameplay controller made, driven and left as the game state does. Logic
// ticks and the animation clock run apart or together as the main loop runs
// them.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderStats.h"
#include "platform/runtime/BoardCells.h"
#include "platform/scene/TouchPhase.h"
#include "support/BootRig.h"

namespace core::app {
class IApplicationContext;
}
namespace core::panels::panelManager {
class PanelManager;
}
namespace zintaro::game::panels {
class GamePanel;
}
namespace zintaro::gameplay::core {
class GameplayController;
}

namespace testsupport {

class ScreenRig {
public:
    // `levels`: the inside of a level file's Levels element; empty: the package's level file.
    // `hasWindow`: the scene draws through the GL window's context that is current (else headless).
    explicit ScreenRig(const std::string& levels = {}, int width = 480, int height = 740,
                       std::filesystem::path package = ZINTARO_PACKAGE_DIR, bool hasWindow = false);
    ~ScreenRig();
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    // The game state's entry for level `index`, the rules seeded as `--seed` seeds them.
    void enter(int index, uint64_t seed = 1);
    // Its exit: the controller disposed (freed on a later turn) and the level's panels closed by name.
    void leave();
    bool inLevel() const { return bool(_gameplay); }
    // Logic ticks of 33 ms, each followed by a render, without the animation clock.
    void tick(int n = 1);
    // Frames of 16 ms of the animation clock and the loop, without logic ticks.
    void frames(int n = 1);
    // Both, as the main loop runs them, for that long.
    void play(double seconds);
    // Plays until the board takes a tap (at rest, in play, nothing over the
    // game panel) or the level has ended; false when neither came.
    bool settle(double maxSeconds = 60);
    // Draws a frame of the scene and gives its counters.
    const platform::render::RenderStats& render();
    // A touch at stage pixels through the native stage.
    void touch(platform::scene::TouchPhase phase, float x, float y);
    // A tap at the centre of a cell once the board takes one (as the script's cell step).
    platform::runtime::BoardCells::Answer tapCell(int col, int row);

    zintaro::gameplay::core::GameplayController& gameplay() { return *_gameplay; }
    zintaro::game::panels::GamePanel* panel() const;
    core::panels::panelManager::PanelManager& panels() const;
    core::app::IApplicationContext& context() const;
    BootRig& boot() { return _boot; }
    std::string state() const;
    // The app state requests seen; "LevelsSelectState" leaves the level, as the game object's switch does.
    std::vector<std::string> appRequests;

private:
    BootRig _boot;
    std::shared_ptr<zintaro::gameplay::core::GameplayController> _gameplay;
    double _lag = 0;
    platform::events::ListenerKey _requests;
};

}  // namespace testsupport

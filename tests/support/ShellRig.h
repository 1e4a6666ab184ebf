#pragma once
// The running app booted in process (BootRig) with a recording analytics
// manager, and handles on what the game shell's tests drive: the game object,
// its app state machine, the bus, the panel manager and the scene.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/panels/Panel.h"
#include "platform/data/Value.h"
#include "support/BootRig.h"
#include "support/RecordingAnalyticModule.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace core::fsm {
class IFSM;
}
namespace core::modules {
class IModule;
}
namespace core::panels::panelManager {
class IPanelManager;
}
namespace platform::native {
class Standins;
}
namespace platform::runtime {
class GLWindow;
}
namespace platform::scene {
class DisplayObject;
class Stage;
}  // namespace platform::scene
namespace zintaro::game {
class Game;
}

namespace testsupport {

// A panel that shows nothing and notes its opening and every close asked of it.
class StandInPanel : public core::panels::Panel {
public:
    explicit StandInPanel(core::app::IApplicationContext& context) : Panel(context) {}
    void close() override;
    static std::vector<std::string>& log();  // "open NAME" / "close NAME"

protected:
    void open() override;
};

class ShellRig {
public:
    struct Options {
        int width = 480, height = 740;
        // Names registered as stand-in panels before the game registers its own.
        std::vector<std::string> standIns;
        // Runs on the data folder before the start (to prepare saved data).
        std::function<void(const std::filesystem::path& dataDir)> prepare;
        // More modules for the configurator (say, one serving a recording service).
        std::vector<std::shared_ptr<core::modules::IModule>> modules;
        // The package folder the app runs from.
        std::filesystem::path package = ZINTARO_PACKAGE_DIR;
        // A hidden GL window of the rig's size (SDL's offscreen driver without
        // a display): the app draws with the GL renderer, as the game does.
        bool gl = false;
    };

    ShellRig() : ShellRig(Options{}) {}
    explicit ShellRig(Options options);
    ~ShellRig();

    BootRig& boot() { return *_boot; }
    bool booted() const { return _booted; }
    zintaro::game::Game& game();
    core::fsm::IFSM& fsm();
    std::string state();
    core::eventbus::IQovEventBus& bus();
    core::panels::panelManager::IPanelManager& panels();
    RecordingAnalyticManager& analytics() { return _analytics->manager(); }
    platform::scene::Stage& stage();
    platform::native::Standins& standins() { return *_standins; }

    // Why the rig did not boot (empty when it did, or when it only timed out).
    const std::string& bootError() const { return _bootError; }

    // One frame of 16 ms / frames until `done` (at most `max`).
    void frame() { _boot->frame(); }
    void frames(int n);
    bool runUntil(const std::function<bool()>& done, int max = 600) { return _boot->runUntil(done, max); }
    // Runs frames for that many milliseconds of the clock.
    void run(int64_t ms);

    void request(const std::string& state);
    void sceneEvent(std::string_view type, platform::data::Value data = {}, std::string_view topic = {});
    // Records every dispatch of the scene event type (and topic) from now on.
    std::vector<platform::data::Value>& hear(std::string_view type, std::string_view topic = {});
    bool isOpen(const std::string& panel);
    // The catalogue becomes `levels` small levels (stars at 100, 200 and 300
    // points) with these stored high scores (level index -> score).
    void useCatalogue(int levels, const std::map<int, double>& highScores = {});
    // A level file of `levels` small levels.
    static std::string levelFile(int levels);
    // The first visible, touchable display object of that name on the stage.
    platform::scene::DisplayObject* find(const std::string& name);
    // A press and release at the centre of the named object, as the script's
    // `tap NAME` does; false when none is shown.
    bool tap(const std::string& name);
    // A press and release at a stage point.
    void tapAt(float x, float y);
    // Draws the frame as the runtime does after a frame.
    void render();

private:
    static std::unique_ptr<platform::runtime::GLWindow> openWindow(const Options& options, std::string& error);

    std::string _bootError;
    std::unique_ptr<platform::runtime::GLWindow> _window;
    std::unique_ptr<BootRig> _boot;
    // The device stand-ins of this app alone (state in memory).
    std::unique_ptr<platform::native::Standins> _standins;
    std::shared_ptr<RecordingAnalyticModule> _analytics;
    std::vector<std::unique_ptr<std::vector<platform::data::Value>>> _heard;
    std::vector<std::pair<std::string, std::string>> _heardKeys;
    std::vector<platform::events::ListenerKey> _tokens;
    bool _booted = false;
};

}  // namespace testsupport

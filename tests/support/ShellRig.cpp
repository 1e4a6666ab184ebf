#include "support/ShellRig.h"

#include "app/AndroidApplicationConfigurator.h"
#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/app/IApplicationView.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/IFSM.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/storage/IStorageManager.h"
#include "platform/display/GpuScene.h"
#include "platform/native/Standins.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/IRuntimeClient.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Stage.h"
#include "zintaro/game/Game.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace testsupport {

namespace {
// Searches depth first in child order, testing an object before its children. A hidden or
// untouchable object ends its whole branch, so a match beneath it is not found.
platform::scene::DisplayObject* findShown(platform::scene::DisplayObject& object, const std::string& name) {
    if (!object.visible() || !object.touchable()) return nullptr;
    if (object.name() == name) return &object;
    auto* container = dynamic_cast<platform::scene::DisplayObjectContainer*>(&object);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto* found = findShown(*container->getChildAt(i), name)) return found;
    return nullptr;
}
}  // namespace

std::vector<std::string>& StandInPanel::log() {
    static std::vector<std::string> entries;
    return entries;
}

void StandInPanel::open() { log().push_back("open " + name()); }

void StandInPanel::close() {
    log().push_back("close " + name());
    Panel::close();
}

// Null has two meanings: no window was asked for, and error stays untouched, or opening failed and
// error says why. The constructor tells them apart by options.gl.
std::unique_ptr<platform::runtime::GLWindow> ShellRig::openWindow(const Options& options, std::string& error) {
    if (!options.gl) return nullptr;
    platform::runtime::GLWindow::Config config;
    config.width = options.width;
    config.height = options.height;
    config.hidden = true;
    config.resizable = false;
    config.vsync = false;
    auto window = platform::runtime::GLWindow::open(config, &error);
    if (!window) error = "no GL window of " + std::to_string(options.width) + " x " + std::to_string(options.height) + ": " + error;
    return window;
}

// The member order matters: _bootError must exist before openWindow() writes to it, and _window
// must be settled before BootRig is told whether there is one. After a failed window the boot rig
// exists but is not started, and standins() and analytics() have no object to return.
ShellRig::ShellRig(Options options)
    : _window(openWindow(options, _bootError)),
      _boot(std::make_unique<BootRig>(options.package, options.width, options.height,
                                      platform::runtime::LaunchParameters{}, _window != nullptr)) {
    StandInPanel::log().clear();
    if (options.gl && !_window) return;
    _standins = std::make_unique<platform::native::Standins>();
    platform::native::Standins::install(_standins.get());
    if (options.prepare) options.prepare(_boot->dataDir());
    _analytics = std::make_shared<RecordingAnalyticModule>();
    // The callback holds options by reference, so it may run only while the constructor does.
    _boot->start([this, &options](app::AndroidApplicationConfigurator& c) {
        c.addModule(_analytics);
        for (const auto& module : options.modules) c.addModule(module);
    });
    // The stand-ins go in once the panel manager exists, before the game registers its panels.
    const bool ready = _boot->runUntil([] {
        return core::app::Application::context() &&
               core::app::Application::context()->getRealization<core::panels::panelManager::IPanelManager>();
    });
    if (ready)
        for (const std::string& name : options.standIns)
            panels().registerPanel(name, core::panels::panelManager::PanelKind::of<StandInPanel>());
    // When the panel manager never appeared, boot() is not tried and the rig counts as not booted.
    _booted = ready && _boot->boot();
}

ShellRig::~ShellRig() {
    // The context is missing when the app never started. _tokens and _heardKeys are filled in step
    // by hear(), so one index gives the type, key and topic of the same listener.
    if (core::app::Application::context())
        if (auto* b = core::app::Application::context()->getRealization<core::eventbus::IQovEventBus>())
            for (size_t i = 0; i < _tokens.size(); ++i)
                b->removeSceneEventListener(_heardKeys[i].first, _tokens[i], _heardKeys[i].second);
    _boot.reset();
    platform::native::Standins::install(nullptr);
    _standins.reset();
    _window.reset();
}

zintaro::game::Game& ShellRig::game() { return *dynamic_cast<zintaro::game::Game*>(_boot->application().game()); }
core::fsm::IFSM& ShellRig::fsm() { return *game().appFsm(); }
std::string ShellRig::state() { return fsm().getCurrentState() ? fsm().getCurrentState()->name() : std::string(); }
core::eventbus::IQovEventBus& ShellRig::bus() {
    return *core::app::Application::context()->getRealization<core::eventbus::IQovEventBus>();
}
core::panels::panelManager::IPanelManager& ShellRig::panels() {
    return *core::app::Application::context()->getRealization<core::panels::panelManager::IPanelManager>();
}
platform::scene::Stage& ShellRig::stage() { return *core::app::Application::view()->scene()->stage(); }

void ShellRig::frames(int n) {
    for (int i = 0; i < n; ++i) _boot->frame();
}

void ShellRig::run(int64_t ms) {
    // Whole frames are run until the clock reaches the end, so 100 ms takes 7 frames of 16 ms and
    // ends at 112.
    const int64_t end = _boot->clock().nowMs() + ms;
    while (_boot->clock().nowMs() < end) _boot->frame();
}

void ShellRig::request(const std::string& state) {
    zintaro::game::fsm::AppFsmChangeStateEvent event(state);
    bus().dispatchEvent(event);
}

void ShellRig::sceneEvent(std::string_view type, platform::data::Value data, std::string_view topic) {
    bus().dispatchSceneEventWith(type, std::move(data), topic);
}

// Each list has its own heap allocation, so the returned reference and the pointer in the listener
// stay valid when later calls make _heard grow. Both last as long as the rig.
std::vector<platform::data::Value>& ShellRig::hear(std::string_view type, std::string_view topic) {
    _heard.push_back(std::make_unique<std::vector<platform::data::Value>>());
    auto* list = _heard.back().get();
    _heardKeys.emplace_back(std::string(type), std::string(topic));
    _tokens.push_back(bus().addSceneEventListener(type, [list](platform::events::Event& e) { list->push_back(e.data()); }, topic));
    return *list;
}

bool ShellRig::isOpen(const std::string& panel) { return panels().getPanel(panel).has_value(); }

std::string ShellRig::levelFile(int levels) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data><Levels>\n";
    // Keys count from 1 while the loop counts from 0. Each level has 20 moves, four rows of four
    // cells and three equally weighted colours, and its goal of 100 points equals the first star.
    for (int i = 0; i < levels; ++i)
        text += "<Level><_sKey>" + std::to_string(i + 1) +
                "</_sKey><_nMovesAllowed>20</_nMovesAllowed><_gLayout type=\"GridArray\">\n....\n....\n....\n....\n</_gLayout>"
                "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                "<Color_2><_nWeight>1</_nWeight></Color_2>"
                "<GoalCriteria><_nScore>100</_nScore></GoalCriteria>"
                "<StarThresholds><ST_1>100</ST_1><ST_2>200</ST_2><ST_3>300</ST_3></StarThresholds></Level>\n";
    return text + "</Levels></data>\n";
}

void ShellRig::useCatalogue(int levels, const std::map<int, double>& highScores) {
    auto& data = zintaro::game::settings::DataAccessor::instance();
    auto* storage = core::app::Application::context()->getRealization<core::storage::IStorageManager>();
    // The scores are stored before the catalogue is built, so they are already there if it reads
    // them while loading. They are keyed by index, not by the level's _sKey.
    for (const auto& [index, score] : highScores)
        storage->saveData(zintaro::game::settings::levels::LevelsSystem::key_prefix + std::to_string(index), score);
    const std::string error = data.levelSystem()->initializeFromXml(levelFile(levels), "test-levels.xml");
    if (!error.empty()) throw std::runtime_error(error);
}

// Starts at the stage's children, so the stage's own name and flags play no part.
platform::scene::DisplayObject* ShellRig::find(const std::string& name) {
    platform::scene::Stage& s = stage();
    for (int i = 0; i < s.numChildren(); ++i)
        if (auto* found = findShown(*s.getChildAt(i), name)) return found;
    return nullptr;
}

bool ShellRig::tap(const std::string& name) {
    float x = 0, y = 0;
    // A name that cannot be located sends no touch at all.
    if (!_boot->stage().locateNamed(name, x, y)) return false;
    tapAt(x, y);
    return true;
}

void ShellRig::render() { _boot->stage().onRender(); }

void ShellRig::tapAt(float x, float y) {
    _boot->stage().onTouch(platform::runtime::TouchPhase::Began, x, y);
    _boot->stage().onTouch(platform::runtime::TouchPhase::Ended, x, y);
}

}  // namespace testsupport

/*
 * Boots the app, loads a level catalogue into the shared DataAccessor and then plays one level at
 * a time through a GameplayController that the rig holds itself. enter() makes the controller and
 * leave() gives it up; between the two, tick() drives its logic, frames() drives the booted app,
 * and play() interleaves them. settle() repeats play() until cell 0, 0 answers as ready, and
 * touches go in through the native stage. A bus listener set up by the constructor records state
 * requests and ends the level when level selection is asked for.
 */
#include "support/ScreenRig.h"

#include <functional>
#include <stdexcept>

#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/IFSM.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "core/panels/panelManager/PanelManager.h"
#include "game/fsm/AndroidGameState.h"
#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/fsm/states/InitializeState.h"
#include "platform/display/GpuScene.h"
#include "platform/render/Renderer.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/utils/GameRandom.h"

namespace testsupport {

using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::core::GameplayController;

ScreenRig::ScreenRig(const std::string& levels, int width, int height, std::filesystem::path package, bool hasWindow)
    : _boot(std::move(package), width, height, {}, hasWindow) {
    _boot.start();
    if (!_boot.boot()) throw std::runtime_error("the app did not boot");
    auto& ctx = context();
    // The game's first state has registered the fonts and the panels.
    std::string error;
    auto& data = DataAccessor::instance();
    // DataAccessor is a single instance that outlives a rig, so it is initialized only when it has
    // no level system yet; the catalogue itself is loaded anew below in either case.
    if (!data.levelSystem()) data.initialize(ctx);
    auto* catalogue = data.levelSystem();
    catalogue->setStorageManager(data.storage());
    if (!levels.empty()) {
        error = catalogue->initializeFromXml("<data><Levels>" + levels + "</Levels></data>", "levels.xml");
    } else {
        auto* files = ctx.getRealization<core::assets::fileManager::IFileManager>();
        auto file = files ? files->getFile(zintaro::game::fsm::states::InitializeState::LEVELS_FILE) : nullptr;
        error = file ? catalogue->initializeFromXml(file->content(), zintaro::game::fsm::states::InitializeState::LEVELS_FILE)
                     : "the level file is not in the file cache";
    }
    // An empty string means the catalogue loaded. The listener is added only after this check,
    // because a constructor that throws never runs the destructor that would remove it.
    if (!error.empty()) throw std::runtime_error(error);
    if (auto* bus = ctx.getRealization<core::eventbus::IQovEventBus>()) {
        _requests = bus->addEventClassListener<zintaro::game::fsm::AppFsmChangeStateEvent>(
            std::function<void(zintaro::game::fsm::AppFsmChangeStateEvent&)>([this](zintaro::game::fsm::AppFsmChangeStateEvent& e) {
                appRequests.push_back(e.type());
                // This can run in the middle of a controller's updateLogic(), which is why tick()
                // holds its own reference.
                if (e.type() == zintaro::game::fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE) leave();
            }));
    }
}

// The listener goes first, since it captures this. The two frames then give the controller's
// disposal, which finishes on a later turn, time to run while _boot still exists.
ScreenRig::~ScreenRig() {
    if (auto* bus = context().getRealization<core::eventbus::IQovEventBus>())
        bus->removeEventClassListener<zintaro::game::fsm::AppFsmChangeStateEvent>(_requests);
    leave();
    frames(2);
}

core::app::IApplicationContext& ScreenRig::context() const { return *core::app::Application::context(); }

core::panels::panelManager::PanelManager& ScreenRig::panels() const {
    return *dynamic_cast<core::panels::panelManager::PanelManager*>(
        context().getRealization<core::panels::panelManager::IPanelManager>());
}

zintaro::game::panels::GamePanel* ScreenRig::panel() const { return _gameplay ? _gameplay->gamePanel() : nullptr; }

// The seed is set after initialize() and right before startLevel(), so draws made while the
// controller is set up do not shift the level's sequence. An index outside the catalogue makes
// at() throw, a negative one too, as it becomes a huge size_t.
void ScreenRig::enter(int index, uint64_t seed) {
    auto& data = DataAccessor::instance();
    data.setCurrentLevel(index);
    data.scoreAggregator().reset();
    _gameplay = std::make_shared<GameplayController>(context());
    _gameplay->initialize();
    zintaro::utils::GameRandom::seedDefaults(seed);
    _gameplay->startLevel(data.levelSystem()->levels().at(size_t(index)).params.get());
}

void ScreenRig::leave() {
    if (!_gameplay) return;
    zintaro::game::fsm::states::GameState::leaveLevel(std::move(_gameplay));
    game::fsm::AndroidGameState::closeLevelPanels(context());
}

void ScreenRig::tick(int n) {
    for (int i = 0; i < n; ++i) {
        // Keeps the controller alive through both calls even when the logic step leaves the level;
        // the next round then finds no controller and stops.
        auto keep = _gameplay;
        if (!keep) return;
        keep->updateLogic(33);
        keep->render(1);
    }
}

void ScreenRig::frames(int n) {
    for (int i = 0; i < n; ++i) _boot.frame();
}

void ScreenRig::play(double seconds) {
    // Runs whole frames until the time is covered: 0.1 s is 100 ms, so 7 frames of 16 ms, or 112
    // ms. The 1e-6 keeps rounding in the product from adding a frame to an exact multiple.
    for (double t = 0; t < seconds * 1000 - 1e-6; t += double(BootRig::FRAME_MS)) {
        frames(1);
        _lag += double(BootRig::FRAME_MS);
        // The remainder stays in _lag for the next call. From zero, the third frame brings 48 ms,
        // which gives one tick and leaves 15.
        while (_lag >= 33) {
            _lag -= 33;
            tick(1);
        }
    }
}

// Counts 0.1 s a round although play(0.1) runs 112 ms, so a limit of 60 lets about 67 s of clock
// pass. Without a level there is nothing to wait for and the answer is true.
bool ScreenRig::settle(double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += 0.1) {
        float x = 0, y = 0;
        if (!_gameplay) return true;
        if (state() == "gameplay.GameendState" ||
            platform::runtime::BoardCells::locate(0, 0, x, y) == platform::runtime::BoardCells::Answer::Ready)
            return true;
        play(0.1);
    }
    return false;
}

const platform::render::RenderStats& ScreenRig::render() {
    _boot.stage().onRender();
    // Static because the method returns a reference, which must outlive the call when there is no
    // scene or renderer.
    static const platform::render::RenderStats none{};
    auto* scene = _boot.stage().scene();
    return scene && scene->renderer() ? scene->renderer()->frameStats() : none;
}

void ScreenRig::touch(platform::scene::TouchPhase phase, float x, float y) {
    using platform::scene::TouchPhase;
    using RT = platform::runtime::TouchPhase;
    const RT mapped = phase == TouchPhase::Began  ? RT::Began
                      : phase == TouchPhase::Moved ? RT::Moved
                      : phase == TouchPhase::Ended ? RT::Ended
                                                   : RT::Hover;
    _boot.stage().onTouch(mapped, x, y);
}

// Sends the press and release only when the answer is Ready; otherwise the caller gets the reason
// and no touch is made.
platform::runtime::BoardCells::Answer ScreenRig::tapCell(int col, int row) {
    float x = 0, y = 0;
    const auto answer = _boot.stage().locateCell(col, row, x, y);
    if (answer != platform::runtime::BoardCells::Answer::Ready) return answer;
    touch(platform::scene::TouchPhase::Began, x, y);
    touch(platform::scene::TouchPhase::Ended, x, y);
    return answer;
}

std::string ScreenRig::state() const {
    auto* machine = _gameplay ? _gameplay->fsm() : nullptr;
    auto* current = machine ? machine->getCurrentState() : nullptr;
    return current ? current->name() : std::string();
}

}  // namespace testsupport

// The tutorial: which instruction the controller names on which level after
// which moves and meters, and how the overlay shows, gates and closes the
// instruction views and leads on to the next level.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/app/ApplicationContext.h"
#include "platform/tween/Juggler.h"
#include "support/ModelKit.h"
#include "support/ServiceMap.h"
#include "support/ViewRig.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"
#include "zintaro/gameplay/view/fue/FueView.h"

using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::board::events::FueEvent;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::board::fue::FueController;
using zintaro::gameplay::view::fue::FueInstructionBaseView;
using zintaro::gameplay::view::fue::FueInstructionViewFactory;
using zintaro::gameplay::view::fue::FueView;

namespace {

// The ids a controller announces, in order.
struct Announced {
    std::vector<int> shown;
    int closeRequests = 0;
    explicit Announced(FueController& c) {
        c.addEventListener(FueEvent::SHOW_FUE_INSTRUCTION, [this](platform::events::Event& e) { shown.push_back(int(e.data().asInt())); });
        c.addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, [this](platform::events::Event&) { ++closeRequests; });
    }
};

// An instruction view that notes what is done with it and closes itself on request.
class TestView : public FueInstructionBaseView {
public:
    TestView(int id, std::vector<std::string>* log, bool closeOnMove, bool nextLevel) : _id(id), _log(log) {
        _isNeedCloseOnMove = closeOnMove;
        _goNextLevelOnClose = nextLevel;
    }
    void initialize(zintaro::gameplay::view::board::BoardView* b, core::app::IApplicationContext* c) override {
        FueInstructionBaseView::initialize(b, c);
        _log->push_back("init " + std::to_string(_id));
    }
    void show() override { _log->push_back("show " + std::to_string(_id)); }
    void destroy() override {
        _log->push_back("destroy " + std::to_string(_id));
        FueInstructionBaseView::destroy();
    }
    void tapToClose() {
        FueEvent e(FueEvent::CLOSE_CURRENT_INSTRUCTION);
        dispatchEvent(e);
    }

private:
    int _id;
    std::vector<std::string>* _log;
};

void advance(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.05) platform::tween::Juggler::main().advanceTime(0.05);
}

// The overlay over a plain controller on the frame services, with test views.
struct Overlay {
    testsupport::ModelKit kit;
    testsupport::ServiceMap services;
    core::app::ApplicationContext context;
    FueController controller;
    std::vector<std::string> log;
    std::map<int, std::shared_ptr<TestView>> views;
    std::shared_ptr<FueView> overlay;
    std::function<std::shared_ptr<TestView>(int)> make = [this](int id) {
        return std::make_shared<TestView>(id, &log, true, id == 9);
    };

    explicit Overlay(int levelIndex) {
        platform::tween::Juggler::main().purge();
        DataAccessor::resetInstance();
        DataAccessor::instance().setCurrentLevel(levelIndex);
        context.setRealizationProvider(&services);
        services.addRealization<core::eventbus::IQovEventBus>(&kit.bus);
        FueInstructionViewFactory::setMaker([this](int32_t id) -> std::shared_ptr<FueInstructionBaseView> {
            auto v = make(id);
            views[id] = v;
            return v;
        });
        overlay = std::make_shared<FueView>(nullptr, &context, &controller);
    }
    ~Overlay() {
        overlay->destroy();
        FueInstructionViewFactory::setMaker(nullptr);
        platform::tween::Juggler::main().purge();
        DataAccessor::resetInstance();
    }
};

}  // namespace

TEST(FueController, TheDueInstructionByLevelAndCounters) {
    // Steps: S level start, X move executed, E move ended, F meter filled.
    struct Case {
        int level;  // counted from 1
        std::string steps;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {1, "S", {1}},
        {1, "SXE", {1, 7}},
        {1, "SXEXE", {1, 7}},
        {1, "SXEXEF", {1, 7, 9}},
        {1, "SXEFF", {1, 7}},           // two meters after one move: no id 9
        {1, "SXXEF", {1, 9}},           // no move end after the first: 7 is never asked for
        {2, "S", {2}},
        {2, "SE", {2, 10}},
        {2, "SSEE", {2, 10}},           // asking again shows nothing twice
        {3, "SXEF", {3}},
        {4, "SXEF", {}},
        {5, "SE", {}},
        {6, "SXEXEXE", {}},             // without a board view level 6 never starts
        {7, "S", {5}},
        {7, "SE", {5, 14}},
        {8, "SEF", {}},
        {13, "SEF", {}},
        {14, "S", {23}},
        {33, "S", {31}},
        {34, "S", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " steps " + c.steps);
        DataAccessor::resetInstance();
        DataAccessor::instance().setCurrentLevel(c.level - 1);
        FueController controller;
        Announced announced(controller);
        for (char s : c.steps) {
            if (s == 'S') controller.levelStarted();
            if (s == 'X') controller.moveExecuted();
            if (s == 'E') controller.moveEnded();
            if (s == 'F') controller.powerupBarFilled();
        }
        EXPECT_EQ(announced.shown, c.shown);
        EXPECT_EQ(controller.activatedInstructions(), std::vector<int32_t>(c.shown.begin(), c.shown.end()));
    }
    DataAccessor::resetInstance();
}

TEST(FueController, LevelSevenHoldsPowerupsBackUntilTwoMetersHaveFilledAndAsksOnceForTheClose) {
    DataAccessor::resetInstance();
    DataAccessor::instance().setCurrentLevel(6);
    FueController controller;
    Announced announced(controller);
    EXPECT_TRUE(controller.allowUsePowerUp());
    controller.levelStarted();
    EXPECT_TRUE(controller.allowUsePowerUp());  // 5 is up, 14 not yet
    controller.moveEnded();
    ASSERT_EQ(announced.shown, (std::vector<int>{5, 14}));
    EXPECT_FALSE(controller.allowUsePowerUp());
    controller.powerupBarFilled();
    EXPECT_FALSE(controller.allowUsePowerUp());
    EXPECT_EQ(announced.closeRequests, 0);
    controller.powerupBarFilled();
    EXPECT_TRUE(controller.allowUsePowerUp());
    EXPECT_EQ(announced.closeRequests, 1);
    controller.powerupBarFilled();
    controller.moveEnded();
    EXPECT_EQ(announced.closeRequests, 1);
    EXPECT_EQ(announced.shown, (std::vector<int>{5, 14}));
    DataAccessor::resetInstance();
}

TEST(FueController, LevelSixFollowsTheMasksAndTheEdgePowerups) {
    // Six masks and ordinary tiles of two colours on a 5 x 5 board.
    const std::string level = testsupport::ViewRig::level("b...b\n.....\n..b..\n.....\nb..bb", 2);
    testsupport::ViewRig rig(level);
    DataAccessor::instance().setCurrentLevel(5);
    FueController controller;
    controller.boardView = &rig.v().boardView();
    Announced announced(controller);
    auto& board = rig.v().board();
    ASSERT_GE(board.boardStats().numBaddies(), 4);
    controller.levelStarted();
    for (int i = 0; i < 9; ++i) controller.moveEnded();
    EXPECT_EQ(announced.shown, std::vector<int>{});  // no powerup on an edge yet
    // A column powerup in the first column.
    zintaro::gameplay::board::tiles::Tile* edge = nullptr;
    for (int r = 0; r < 5 && !edge; ++r)
        if (auto* t = board.grid().getTileAt(0, r); t && t->properties().colorID >= 0) edge = t;
    ASSERT_NE(edge, nullptr);
    edge->setPowerupTypeBit(4);
    controller.moveEnded();
    EXPECT_EQ(announced.shown, std::vector<int>{11});
    controller.moveEnded();
    EXPECT_EQ(announced.shown, (std::vector<int>{11, 12}));
    controller.moveEnded();  // more than two masks left: no 13
    EXPECT_EQ(announced.shown, (std::vector<int>{11, 12}));
    rig.v().boardView().FUE_calloutAndForceClickPotentialPowerupTilesAbleToClearDistantBaddies();
    ASSERT_GT(rig.v().tilesOverFueLayer()->numChildren(), 0);
    // Masks down to two (counted as the board's statistics count them): 13, then the lifted tiles go back.
    int masks = board.boardStats().numBaddies();
    for (auto& t : board.grid().tiles())
        if (masks > 2 && t->properties().isBaddie) {
            t->properties().isBaddie = false;
            --masks;
        }
    board.boardStats().update(&board.grid());
    ASSERT_LE(board.boardStats().numBaddies(), 2);
    controller.moveEnded();
    EXPECT_EQ(announced.shown, (std::vector<int>{11, 12, 13}));
    controller.moveEnded();
    EXPECT_EQ(controller.currentFueStep(), 4);
    EXPECT_EQ(rig.v().tilesOverFueLayer()->numChildren(), 0);
    EXPECT_EQ(announced.shown, (std::vector<int>{11, 12, 13}));
}

TEST(FueView, ShowsTheDueViewAndTakesACloseOnlyOnceItsGateHasOpened) {
    Overlay o(1);  // level 2: 2, then 10 at once when 2 is closed by a tap
    o.make = [&o](int id) { return std::make_shared<TestView>(id, &o.log, false, false); };
    o.controller.levelStarted();
    ASSERT_NE(o.overlay->currentInstruction(), nullptr);
    EXPECT_EQ(o.log, (std::vector<std::string>{"init 2", "show 2"}));
    EXPECT_FALSE(o.overlay->canTapThroughNextInstruction());
    advance(0.5);
    o.views[2]->tapToClose();  // within 0.6 s: dropped
    EXPECT_EQ(o.overlay->currentInstruction(), o.views[2].get());
    advance(0.15);
    EXPECT_TRUE(o.overlay->canTapThroughNextInstruction());
    o.views[2]->tapToClose();
    EXPECT_EQ(o.log, (std::vector<std::string>{"init 2", "show 2", "destroy 2", "init 10", "show 10"}));
    EXPECT_EQ(o.overlay->currentInstruction(), o.views[10].get());
    // A move closes a view that closes on moves only; this one stays.
    o.controller.moveExecuted();
    EXPECT_EQ(o.overlay->currentInstruction(), o.views[10].get());
}

TEST(FueView, ANewInstructionCancelsTheGateOfThePreviousOne) {
    Overlay o(0);
    o.make = [&o](int id) { return std::make_shared<TestView>(id, &o.log, false, false); };
    o.controller.levelStarted();  // 1 at t = 0
    advance(0.4);
    o.controller.moveExecuted();
    o.controller.moveEnded();     // 7 at t = 0.4, closing 1
    ASSERT_EQ(o.overlay->currentInstruction(), o.views[7].get());
    advance(0.3);                 // t = 0.7: 1's gate would have opened here
    EXPECT_FALSE(o.overlay->canTapThroughNextInstruction());
    o.views[7]->tapToClose();
    EXPECT_EQ(o.overlay->currentInstruction(), o.views[7].get());
    advance(0.35);                // t = 1.05: 7's own gate
    EXPECT_TRUE(o.overlay->canTapThroughNextInstruction());
}

TEST(FueView, ClosingTheLastInstructionOfTheFirstLevelLeadsToTheNextLevelInOrder) {
    Overlay o(0);
    std::vector<std::string> bus;
    auto note = [&](std::string_view type) {
        return o.kit.bus.addSceneEventListener(type, [&bus](platform::events::Event& e) {
            bus.push_back(e.type() + (e.data().isNull() ? std::string() : " " + e.data().dump()));
        });
    };
    auto k1 = note(GameEvent::LEVEL_COMPLETED);
    auto k2 = note(GameEvent::REQUEST_SAVE_LEVEL_SCORE);
    auto k3 = note(GameEvent::LEVEL_SELECTED);
    std::vector<std::string> overlayAtLeave;
    auto k4 = o.kit.bus.addEventClassListener<zintaro::game::fsm::AppFsmChangeStateEvent>(
        std::function<void(zintaro::game::fsm::AppFsmChangeStateEvent&)>([&](zintaro::game::fsm::AppFsmChangeStateEvent& e) {
            bus.push_back("app " + e.type());
            // The app leaves the level here: the game panel destroys the overlay within the dispatch.
            o.overlay->destroy();
            DataAccessor::instance().setCurrentLevel(7);
        }));
    o.controller.levelStarted();
    o.controller.moveExecuted();
    o.controller.moveEnded();
    o.controller.moveExecuted();
    o.controller.moveEnded();
    o.controller.powerupBarFilled();  // 9, which closes on moves and ends the level
    ASSERT_EQ(o.overlay->currentInstruction(), o.views[9].get());
    o.controller.moveExecuted();
    EXPECT_EQ(bus, (std::vector<std::string>{"LEVEL_COMPLETED", "FUE_FORCE_CHANGE_LEVEL", "app LevelsSelectState",
                                             "LEVEL_SELECTED {\"level\":1}"}));
    EXPECT_EQ(o.overlay->currentInstruction(), nullptr);
    o.kit.bus.removeSceneEventListener(GameEvent::LEVEL_COMPLETED, k1);
    o.kit.bus.removeSceneEventListener(GameEvent::REQUEST_SAVE_LEVEL_SCORE, k2);
    o.kit.bus.removeSceneEventListener(GameEvent::LEVEL_SELECTED, k3);
    o.kit.bus.removeEventClassListener<zintaro::game::fsm::AppFsmChangeStateEvent>(k4);
}

TEST(FueView, LeavingTheLevelDuringTheLastInstructionStartsNoNextLevel) {
    Overlay o(0);
    int levelEvents = 0;
    auto k = o.kit.bus.addSceneEventListener(GameEvent::LEVEL_COMPLETED, [&](platform::events::Event&) { ++levelEvents; });
    o.controller.levelStarted();
    o.controller.moveExecuted();
    o.controller.moveEnded();
    o.controller.moveExecuted();
    o.controller.moveEnded();
    o.controller.powerupBarFilled();
    ASSERT_EQ(o.overlay->currentInstruction(), o.views[9].get());
    // Back: the game panel goes, and with it the overlay.
    o.overlay->destroy();
    EXPECT_EQ(o.log.back(), "destroy 9");
    EXPECT_EQ(levelEvents, 0);
    // The controller may still announce (the board is freed later): nobody listens.
    o.controller.moveExecuted();
    EXPECT_EQ(levelEvents, 0);
    o.kit.bus.removeSceneEventListener(GameEvent::LEVEL_COMPLETED, k);
}

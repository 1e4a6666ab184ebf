// The panel manager and the panel base: opening, closing with immediate and
// held transitions, the dialog queue, Escape, sizes and layers.
#include <gtest/gtest.h>

#include <sstream>

#include "PanelTestSupport.h"
#include "core/common/logger/ErrorLog.h"
#include "core/fsm/IFSM.h"
#include "core/panels/PopupPanel.h"
#include "core/panels/events/PanelEvent.h"
#include "core/panels/fsm/PanelState.h"
#include "platform/log/Log.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/scene/KeyboardEvent.h"
#include "support/TempDir.h"

using namespace panels_test;
using core::panels::events::PanelEvent;

namespace {


// Turns the manager's events into text lines in the order they are raised, so a test can compare a
// whole sequence with one list. The listeners keep the address of this object, so it must stay
// where it was built for as long as the manager raises events.
struct ManagerEvents {
    std::vector<std::string> lines;
    explicit ManagerEvents(PanelManager& m) {
        for (auto type : {PanelEvent::OPEN, PanelEvent::CLOSE, PanelEvent::CLOSE_ESC})
            m.addEventListener(type, [this, type](platform::events::Event& e) {
                // The line is the event type, a blank and the panel name. An event that names no
                // panel leaves the blank at the end, as in "closeEsc ".
                lines.push_back(std::string(type) + " " + PanelEvent::nameOf(e));
            });
    }
};

}  // namespace

// With the journal flags at their defaults the opening runs to its end inside open(), so the
// results can be read right after the call and no loop turn is needed.
TEST(PanelManager, OpeningRunsTheWholeShowingSequenceAndPutsThePanelOnItsLayer) {
    ManagerRig rig;
    ManagerEvents events(*rig.manager);
    auto panel = rig.open("A", platform::data::Value::map({{"level", 3}}));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isInitialized());
    EXPECT_EQ(panel->data()["level"].asInt(), 3);
    EXPECT_EQ(panel->name(), "A");
    EXPECT_EQ(panel->platform::scene::DisplayObject::name(), "A");
    // open, then the position with the stored size, then the end of the show transition.
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"open A", "position 480x740", "shown A"}));
    EXPECT_EQ(events.lines, (std::vector<std::string>{"open A"}));
    ASSERT_NE(panel->stateMachine(), nullptr);
    EXPECT_EQ(panel->stateMachine()->getCurrentState()->name(), core::panels::fsm::PanelState::STATE_HIDED);
    EXPECT_EQ(panel->stateMachine()->getName(), "fsm.panel.A");
    EXPECT_EQ(panel->parent(), rig.manager->layerContainer(PanelManager::PANEL));
    // The six layers lie in the root in the order of their numbers.
    for (int layer = 1; layer <= 6; ++layer)
        EXPECT_EQ(rig.stage->getChildIndex(rig.manager->layerContainer(layer)), layer - 1);
}

TEST(PanelManager, GetPanelAnswersNothingOrTheOpenPanelsOldestFirst) {
    ManagerRig rig;
    EXPECT_FALSE(rig.manager->getPanel("A").has_value());  // nothing, not an empty list
    auto first = rig.open("A");
    rig.open("B");
    auto second = rig.open("A");  // reopenIfExists true: a second, independent panel
    auto found = rig.manager->getPanel("A");
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].get(), static_cast<IPanel*>(first.get()));
    EXPECT_EQ((*found)[1].get(), static_cast<IPanel*>(second.get()));
    // Within a layer the later panel covers the earlier.
    auto* layer = rig.manager->layerContainer(PanelManager::PANEL);
    EXPECT_LT(layer->getChildIndex(first.get()), layer->getChildIndex(second.get()));
}

TEST(PanelManager, ClosingRemovesAndDisposesBeforeTheCallReturns) {
    struct Case {
        const char* how;
        std::function<void(ManagerRig&, IPanel*)> close;
    };
    const Case cases[] = {
        {"close", [](ManagerRig& r, IPanel* p) { r.manager->close(p); }},
        {"closeByName", [](ManagerRig& r, IPanel*) { r.manager->closeByName("A"); }},
        {"closeByName all", [](ManagerRig& r, IPanel*) { r.manager->closeByName("A", true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ManagerRig rig;
        ManagerEvents events(*rig.manager);
        auto panel = rig.open("A");
        c.close(rig, panel.get());
        EXPECT_TRUE(panel->isDisposed());
        EXPECT_FALSE(panel->isInitialized());
        EXPECT_EQ(panel->parent(), nullptr);
        EXPECT_FALSE(rig.manager->getPanel("A").has_value());
        EXPECT_EQ(events.lines, (std::vector<std::string>{"open A", "close A"}));
    }
}

TEST(PanelManager, CloseListenerOfTheManagerStillSeesThePanel) {
    ManagerRig rig;
    auto panel = rig.open("A");
    // Each start value is the opposite of what is expected, so the test fails if the listener
    // never runs.
    bool listed = false, disposed = true, onDisplay = true;
    // The event falls in the middle of the close: the panel has left its layer, but it is not yet
    // disposed and getPanel still finds it. A listener can therefore still read the panel, but
    // must not count on its parent.
    rig.manager->addEventListener(PanelEvent::CLOSE, [&](platform::events::Event&) {
        listed = rig.manager->getPanel("A").has_value();
        disposed = panel->isDisposed();
        onDisplay = panel->parent() != nullptr;
    });
    rig.manager->close(panel.get());
    EXPECT_TRUE(listed);
    EXPECT_FALSE(disposed);
    EXPECT_FALSE(onDisplay);  // already off its layer
}

TEST(PanelManager, TimedHideKeepsThePanelUntilItEndsAndAnnouncesOneClose) {
    ManagerRig rig;
    // Has to be set before the panel opens, because the hide transition is created during the
    // opening and the flag is read at that moment.
    journal().heldHide = true;
    ManagerEvents events(*rig.manager);
    auto panel = rig.open("A");
    int panelCloses = 0;
    panel->addEventListener(PanelEvent::CLOSE, [&](platform::events::Event&) { ++panelCloses; });
    rig.manager->close(panel.get());
    rig.manager->close(panel.get());  // a second close restarts the transition
    EXPECT_EQ(panel->heldHide()->starts, 2);
    EXPECT_EQ(rig.names("A"), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(panel->isInitialized());
    EXPECT_NE(panel->parent(), nullptr);
    // finish() stands in for the end of the fade. The whole close runs inside this call: the
    // panel's own event, the manager's event and the disposal. Before it the panel stays listed,
    // initialized and on its layer.
    panel->heldHide()->finish();
    panel->heldHide()->finish();  // a second end finds the flag cleared
    EXPECT_EQ(panelCloses, 1);
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"open A", "close A"}));
}

TEST(PanelManager, ReopenIfExistsFalseClosesTheOldPanelsAndCreatesTheNewOneAtOnce) {
    ManagerRig rig;
    journal().heldHide = true;
    auto old1 = rig.open("A");
    auto old2 = rig.open("A");
    // With false as the third argument the manager asks both older panels to close but does not
    // wait for them, so the new panel shares the name with two that are still hiding.
    auto fresh = rig.open("A", {}, false);
    ASSERT_NE(fresh, nullptr);
    // For the length of the hide transitions all three exist.
    EXPECT_EQ(rig.names("A").size(), 3u);
    EXPECT_GE(old1->heldHide()->starts, 1);
    EXPECT_GE(old2->heldHide()->starts, 1);
    EXPECT_EQ(fresh->heldHide()->starts, 0);
    old1->heldHide()->finish();
    old2->heldHide()->finish();
    auto left = rig.manager->getPanel("A");
    ASSERT_TRUE(left.has_value());
    ASSERT_EQ(left->size(), 1u);
    EXPECT_EQ((*left)[0].get(), static_cast<IPanel*>(fresh.get()));
}

TEST(PanelManager, RegistrationAndUnknownNames) {
    ManagerRig rig;
    std::vector<std::string> reports;
    // The callback is shared by the whole program and refers to a local vector, so it has to be
    // cleared before this test returns.
    core::common::logger::ErrorLog::callback = [&](const std::string& s) { reports.push_back(s); };
    rig.manager->registerPanel("A", PanelKind::of<TestDialog>());  // taken: the first kind stays
    auto a = rig.open("A");
    EXPECT_NE(a, nullptr);  // still a TestPanel, not a dialog
    EXPECT_EQ(dynamic_cast<Dialog*>(a.get()), nullptr);
    EXPECT_EQ(rig.manager->open("Nobody"), nullptr);
    rig.manager->closeByName("Nobody");
    rig.manager->close(nullptr);
    core::common::logger::ErrorLog::callback = nullptr;
    // Four odd calls came before: the taken name, an unknown name to open, an unknown name to
    // close and a null panel. They leave two reports, so the other calls are silent.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("panel A has already been registered"), std::string::npos);
    EXPECT_NE(reports[1].find("panel not found"), std::string::npos);
    EXPECT_EQ(rig.names("A").size(), 1u);
}

TEST(PanelManager, DisposedWithoutCloseLeavesTheOpenList) {
    ManagerRig rig;
    auto a = rig.open("A");
    auto b = rig.open("B");
    // The true asks for disposal along with the removal, so the panel ends without any call to the
    // manager, which has to notice by itself.
    a->removeFromParent(true);  // its owner disposes it, as the game panel's does
    EXPECT_FALSE(rig.manager->getPanel("A").has_value());
    // Every walk meets only live panels.
    rig.manager->updateSize(320, 200);
    rig.manager->bringPanelToFront("A");
    rig.manager->closeByName("A", true);
    EXPECT_EQ(b->panelWidth(), 320);
    EXPECT_EQ(rig.manager->openPanels().size(), 1u);
    // Freed on a later loop turn, not inside the call.
    std::weak_ptr<TestPanel> weak = a;
    a.reset();
    EXPECT_FALSE(weak.expired());
    rig.loop.drain();
    EXPECT_TRUE(weak.expired());
}

TEST(PanelManager, LayerArgument) {
    struct Case {
        int argument;
        int expected;
        bool logged;
    };
    // -1 asks for the default layer of the panel's kind, which is PANEL for a plain panel, and is
    // not logged. 1 and 6 are the ends of the valid range and are taken as given. 0, 7 and -5 lie
    // outside it: the panel still opens, on the default layer, and a message is logged.
    for (const Case& c : {Case{-1, PanelManager::PANEL, false}, Case{1, 1, false}, Case{6, 6, false},
                          Case{0, PanelManager::PANEL, true}, Case{7, PanelManager::PANEL, true},
                          Case{-5, PanelManager::PANEL, true}}) {
        SCOPED_TRACE(c.argument);
        ManagerRig rig;
        platform::log::Capture capture;
        auto panel = rig.open("A", {}, true, c.argument);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parent(), rig.manager->layerContainer(c.expected));
        EXPECT_EQ(capture.contains("is not one of 1 to 6"), c.logged);
    }
}

TEST(PanelManager, UpdateSizeReachesEveryOpenPanelAndLaterOnes) {
    ManagerRig rig;
    auto a = rig.open("A");
    EXPECT_EQ(a->panelWidth(), 480);
    EXPECT_EQ(a->panelHeight(), 740);
    journal().lines.clear();
    rig.manager->updateSize(1080, 1920);
    EXPECT_EQ(a->panelWidth(), 1080);
    EXPECT_EQ(a->panelHeight(), 1920);
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"position 1080x1920"}));
    // The manager keeps the new size and hands it to panels opened later, so B starts with 1080
    // and not with the 480 of the setup.
    auto b = rig.open("B");
    EXPECT_EQ(b->panelWidth(), 1080);
}

TEST(PanelManager, BringToFrontAndBack) {
    ManagerRig rig;
    auto a = rig.open("A");
    auto b = rig.open("B");
    auto* layer = rig.manager->layerContainer(PanelManager::PANEL);
    rig.manager->bringPanelToFront("A");
    EXPECT_EQ(layer->getChildIndex(a.get()), 1);
    rig.manager->bringPanelToBack("A");
    EXPECT_EQ(layer->getChildIndex(a.get()), 0);
    EXPECT_EQ(layer->getChildIndex(b.get()), 1);
}

TEST(PanelManager, CloseDuringOpeningIsIgnoredAndThePanelStays) {
    // Closing needs the hide transition, which exists only once initialize is
    // done: a close from the panel's own open hook does nothing.
    ManagerRig rig;
    journal().closeInOpen = true;
    auto a = rig.open("A");
    journal().closeInOpen = false;
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isDisposed());
    EXPECT_TRUE(a->isInitialized());
    EXPECT_EQ(rig.names("A").size(), 1u);
    rig.manager->close(a.get());  // afterwards a close works
    EXPECT_TRUE(a->isDisposed());
}

TEST(PanelManager, DialogQueueWaitsForOpenDialogs) {
    ManagerRig rig;
    journal().heldHide = true;
    auto d1 = rig.manager->open("D1", {}, true, -1, true);  // no dialog open: opened at once, still null
    EXPECT_EQ(d1, nullptr);
    auto first = rig.manager->getPanel("D1");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(dynamic_cast<Panel*>((*first)[0].get())->parent(), rig.manager->layerContainer(PanelManager::DIALOG));
    EXPECT_EQ(rig.manager->open("D2", platform::data::Value("later"), true, -1, true), nullptr);
    EXPECT_FALSE(rig.manager->getPanel("D2").has_value());
    EXPECT_EQ(rig.manager->queuedDialogs(), 1u);
    // A plain panel does not hold the queue up, but the dialog does.
    rig.open("A");
    EXPECT_FALSE(rig.manager->getPanel("D2").has_value());
    auto* dialog = dynamic_cast<TestDialog*>((*first)[0].get());
    // The queue waits for the end of the hiding, not for the call to close(). D2 opens inside
    // finish(), with no loop turn between, and brings the data that was given when it was queued.
    rig.manager->close(dialog);
    EXPECT_FALSE(rig.manager->getPanel("D2").has_value());  // still hiding
    dialog->heldHide()->finish();
    auto second = rig.manager->getPanel("D2");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ((*second)[0]->data().str(), "later");
    EXPECT_EQ(rig.manager->queuedDialogs(), 0u);
}

TEST(PanelManager, ClosingADialogDropsTheQueuedRequestsOfItsName) {
    ManagerRig rig;
    rig.manager->open("D1", {}, true, -1, true);
    rig.manager->open("D1", {}, true, -1, true);  // queued behind the first
    rig.manager->open("D2", {}, true, -1, true);
    EXPECT_EQ(rig.manager->queuedDialogs(), 2u);
    // No hide transition is held, so the close completes here and moves the queue on in the same
    // call. The count falls from two to zero because one entry is dropped and the other is opened.
    rig.manager->closeByName("D1");
    // The queued D1 went with the closed one; D2 opened.
    EXPECT_FALSE(rig.manager->getPanel("D1").has_value());
    EXPECT_TRUE(rig.manager->getPanel("D2").has_value());
    EXPECT_EQ(rig.manager->queuedDialogs(), 0u);
}

TEST(PanelManager, KeysGoToDialogsNewestFirstAndEscapeClosesTheTopOne) {
    struct Case {
        const char* name;
        std::vector<std::string> order;  // dialogs opened, oldest first
        uint32_t key;
        std::vector<std::string> keysHeard;
        std::vector<std::string> stillOpen;
        std::vector<std::string> events;
    };
    // In the second row D2 hears the key before it closes, closeEsc comes ahead of the close, and
    // D1 never hears the key. In the third, Stubborn refuses Escape yet still uses it up, so D1
    // beneath it is neither told nor closed.
    const Case cases[] = {
        {"other key reaches every dialog", {"D1", "D2"}, 65, {"key 65 D2", "key 65 D1"}, {"D1", "D2"}, {}},
        {"escape closes only the newest", {"D1", "D2"}, 27, {"key 27 D2"}, {"D1"}, {"closeEsc ", "close D2"}},
        {"escape stops at a dialog that keeps it", {"D1", "Stubborn"}, 27, {"key 27 Stubborn"},
         {"D1", "Stubborn"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerRig rig;
        for (auto& n : c.order) rig.manager->open(n);
        rig.open("A");  // plain panels never see keys
        // Built after the panels are opened, so its list starts empty and holds what the key press
        // caused.
        ManagerEvents events(*rig.manager);
        journal().lines.clear();
        rig.stage->handleKey(false, c.key);
        std::vector<std::string> keys;
        for (auto& l : journal().lines)
            if (l.rfind("key ", 0) == 0) keys.push_back(l);
        EXPECT_EQ(keys, c.keysHeard);
        std::vector<std::string> open;
        for (auto& p : rig.manager->openPanels())
            if (p->name() != "A") open.push_back(p->name());
        EXPECT_EQ(open, c.stillOpen);
        EXPECT_EQ(events.lines, c.events);
    }
}

TEST(PanelManager, CloseAllDialogAsksEachDialogOnce) {
    ManagerRig rig;
    journal().heldHide = true;
    rig.manager->open("D1");
    rig.manager->open("D2");
    rig.open("A");
    rig.manager->closeAllDialog();
    // Both dialogs are still listed because their hiding is held. A walk that met a dialog twice
    // would leave its counter at 2.
    for (const char* n : {"D1", "D2"}) {
        auto* d = dynamic_cast<TestDialog*>((*rig.manager->getPanel(n))[0].get());
        EXPECT_EQ(d->heldHide()->starts, 1) << n;
    }
    auto* a = dynamic_cast<TestPanel*>((*rig.manager->getPanel("A"))[0].get());
    EXPECT_EQ(a->heldHide()->starts, 0);
}

TEST(PanelManager, DisposeAllPanelsTakesEveryOpenPanelDownAtOnceWithoutAnnouncingCloses) {
    ManagerRig rig;
    journal().heldHide = true;
    auto a = rig.open("A");
    // The rig's open() would cast to TestPanel and give null for a dialog, so the manager is
    // called directly and the result is cast to the common base.
    auto d = std::dynamic_pointer_cast<core::panels::Panel>(rig.manager->open("D1"));
    ASSERT_TRUE(d);
    rig.manager->closeByName("A");  // still fading out
    int closes = 0;
    rig.manager->addEventListener("close", [&](platform::events::Event&) { ++closes; });
    // A is caught in the middle of its hiding and D1 was never asked to close. Both must be
    // disposed inside this call, without waiting for finish().
    rig.manager->disposeAllPanels();
    EXPECT_TRUE(a->isDisposed());
    EXPECT_TRUE(d->isDisposed());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(rig.manager->openPanels().empty());
    EXPECT_EQ(closes, 0);
}

TEST(PanelManager, KeysAreHeardOnceTheRootReachesAStage) {
    // Built by hand and not with ManagerRig, because the rig gives the manager a stage as its
    // container. Here the container is a plain sprite that joins the stage after the dialog has
    // opened, so the manager has to take up the keys at that later moment.
    platform::runtime::LoopQueue loop;
    platform::runtime::LoopQueue::setMain(&loop);
    journal() = {};
    core::app::ApplicationContext context;
    platform::data::Dict params;
    startFrameModules(context, params);
    auto stage = std::make_shared<platform::scene::Stage>(100, 100);
    auto root = std::make_shared<platform::scene::Sprite>();
    {
        // The manager ends with D1 still open while the root and the stage live on, so nothing on
        // them may still call into it.
        PanelManager manager(context);
        manager.setDisplayContainer(*root, 100, 100);
        manager.registerPanel("D1", PanelKind::of<TestDialog>());
        manager.open("D1");
        stage->addChild(root);
        stage->handleKey(false, 65);
        EXPECT_EQ(journal().lines.back(), "key 65 D1");
    }
    stage->handleKey(false, 66);  // the manager is gone: nothing is called
    EXPECT_EQ(journal().lines.back(), "key 65 D1");
    stage.reset();
    root.reset();
    loop.drain();
    platform::runtime::LoopQueue::setMain(nullptr);
}

namespace {
class BackgroundPopup : public LoggedPanel<core::panels::PopupPanel> {
public:
    using LoggedPanel::LoggedPanel;
    platform::scene::Sprite* background() const { return _background.get(); }

protected:
    // The background is drawn after two children were added, so finding it at index 0 shows that
    // it was put beneath them and not merely added first. Two children and one background make the
    // three that the test counts.
    void open() override {
        LoggedPanel::open();
        addChild(std::make_shared<platform::scene::Sprite>());
        addChild(std::make_shared<platform::scene::Sprite>());
        drawBackground(100, 100, 0.5f);
    }
};
}  // namespace

TEST(PanelManager, PopupBackgroundGoesBeneathTheContentAndPopupsUseTheirLayer) {
    ManagerRig rig;
    rig.manager->registerPanel("Popup", PanelKind::of<BackgroundPopup>());
    auto popup = std::dynamic_pointer_cast<BackgroundPopup>(rig.manager->open("Popup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getChildAt(0), popup->background());
    EXPECT_EQ(popup->numChildren(), 3);
    EXPECT_EQ(popup->background()->numChildren(), 0);
    EXPECT_EQ(popup->parent(), rig.manager->layerContainer(PanelManager::POPUP));
    EXPECT_EQ(popup->layer(), PanelManager::POPUP);
}

TEST(PanelManager, OpeningsAndClosesGoToThePlayEventFile) {
    testsupport::TempDir dir;
    std::string path = (dir / "events.jsonl").string(), error;
    // The event file is shared by the whole program, so it is opened before the rig is built and
    // closed after the rig is gone.
    ASSERT_TRUE(platform::runtime::PlayEvents::open(path, &error)) << error;
    {
        ManagerRig rig;
        journal().heldHide = true;
        auto a = rig.open("A");
        rig.manager->close(a.get());
        rig.open("B");
        // A is reported hidden at this point and not at the close() call, which is why B's line
        // stands between A's two. B is still open when the rig goes down, and no hidden line is
        // expected for it.
        a->heldHide()->finish();
    }
    platform::runtime::PlayEvents::close();
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readFile(path));
    for (std::string line; std::getline(in, line);) {
        auto event = platform::data::Value::parse(line);
        lines.push_back(event["type"].str() + " " + event["panel"].str());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"panel.shown A", "panel.shown B", "panel.hidden A"}));
}

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Cursor.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TouchEvent.h"

namespace platform::scene {
namespace {

// Records, per touch event an object hears, the phase of its own touch ("-": none).
struct Recorder {
    std::vector<std::string> seen;
    std::vector<bool> involved;
    void listen(DisplayObject* o) {
        o->addEventListener(TouchEvent::TOUCH, [this, o](events::Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            const Touch* t = te.getTouch(o);
            seen.push_back(t ? std::string(touchPhaseName(t->phase)) : "-");
            involved.push_back(te.interactsWith(o));
        });
    }
};

class TouchTable : public ::testing::Test {
protected:
    void SetUp() override {
        a = std::make_shared<Quad>(50, 50);
        b = std::make_shared<Quad>(40, 40);
        b->setPosition(60, 60);
        stage.addChild(a);
        stage.addChild(b);
        ra.listen(a.get());
        rb.listen(b.get());
    }
    Stage stage{100, 100};
    std::shared_ptr<Quad> a, b;
    Recorder ra, rb;
};

TEST_F(TouchTable, ATouchStaysBoundToTheObjectItBeganOn) {
    stage.handleTouch(TouchPhase::Began, 10, 10);
    stage.handleTouch(TouchPhase::Moved, 80, 80);  // off A, over B
    stage.handleTouch(TouchPhase::Moved, 80, 80);  // no movement
    stage.handleTouch(TouchPhase::Ended, 80, 80);  // ends off A
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"began", "moved", "stationary", "ended"}));
    EXPECT_EQ(ra.involved, (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(rb.seen.empty());
    EXPECT_FALSE(stage.isTouching());
}

TEST_F(TouchTable, GetTouchFiltersByPhaseAndKnowsTheLocation) {
    std::optional<Point> began;
    int endedSeen = 0;
    a->addEventListener(TouchEvent::TOUCH, [&](events::Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        if (const Touch* t = te.getTouch(a.get(), TouchPhase::Began)) began = t->getLocation(a.get());
        if (te.getTouch(a.get(), TouchPhase::Ended)) ++endedSeen;
    });
    a->setPosition(5, 5);
    stage.handleTouch(TouchPhase::Began, 10, 12);
    ASSERT_TRUE(began);
    EXPECT_FLOAT_EQ(began->x, 5);
    EXPECT_FLOAT_EQ(began->y, 7);
    EXPECT_EQ(endedSeen, 0);
    stage.handleTouch(TouchPhase::Ended, 10, 12);
    EXPECT_EQ(endedSeen, 1);
}

TEST_F(TouchTable, ANonTouchableContainerHidesItsChildren) {
    auto box = std::make_shared<Sprite>();
    auto inner = std::make_shared<Quad>(100, 100);
    box->addChild(inner);
    stage.addChild(box);
    Recorder rInner, rStage;
    rInner.listen(inner.get());
    rStage.listen(&stage);
    box->setTouchable(false);
    stage.handleTouch(TouchPhase::Began, 10, 10);
    stage.handleTouch(TouchPhase::Ended, 10, 10);
    EXPECT_TRUE(rInner.seen.empty());
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"began", "ended"}));  // A below gets it
    box->setTouchable(true);
    stage.handleTouch(TouchPhase::Began, 10, 10);
    EXPECT_EQ(rInner.seen, (std::vector<std::string>{"began"}));
}

TEST_F(TouchTable, HoverFollowsMotionAndTellsTheObjectLeftBehind) {
    stage.handleTouch(TouchPhase::Hover, 10, 10);
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"hover"}));
    stage.handleTouch(TouchPhase::Hover, 70, 70);  // from A to B
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"hover", "-"}));
    EXPECT_EQ(rb.seen, (std::vector<std::string>{"hover"}));
    // Motion without a press (a move with no touch down) is hover as well.
    stage.handleTouch(TouchPhase::Moved, 75, 75);
    EXPECT_EQ(rb.seen, (std::vector<std::string>{"hover", "hover"}));
    stage.handleTouch(TouchPhase::Began, 75, 75);
    EXPECT_EQ(rb.seen.back(), "began");
}

TEST_F(TouchTable, HandCursorOverObjectsThatAskForIt) {
    b->setUseHandCursor(true);
    stage.handleTouch(TouchPhase::Hover, 70, 70);
    EXPECT_EQ(Cursor::current(), CursorKind::Hand);
    stage.handleTouch(TouchPhase::Hover, 10, 10);
    EXPECT_EQ(Cursor::current(), CursorKind::Auto);
}

TEST_F(TouchTable, ATargetDisposedMidTouchHearsNothingMore) {
    stage.handleTouch(TouchPhase::Began, 10, 10);
    a->removeFromParent(true);
    a.reset();
    stage.handleTouch(TouchPhase::Moved, 20, 20);
    stage.handleTouch(TouchPhase::Ended, 20, 20);
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"began"}));
}

}  // namespace
}  // namespace platform::scene

#include "platform/scene/StageClient.h"
#include "platform/tween/Juggler.h"

namespace platform::scene {
namespace {

TEST(StageClient, FramesDriveTheClockAndWindowPixelsBecomeStagePoints) {
    StageClient client(200, 100, false);
    auto q = std::make_shared<Quad>(50, 50);
    client.stage().addChild(q);
    client.stage().setSize(100, 50);  // two pixels a point
    std::vector<std::string> phases;
    q->addEventListener(TouchEvent::TOUCH, [&](events::Event& e) {
        if (auto* t = static_cast<TouchEvent&>(e).getTouch(q.get())) phases.push_back(std::string(touchPhaseName(t->phase)));
    });
    client.onTouch(runtime::TouchPhase::Began, 90, 90);  // (45, 45) in points
    client.onTouch(runtime::TouchPhase::Ended, 150, 90);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));

    int ran = 0;
    tween::Juggler::main().delayedCall(0.05, [&] { ++ran; });
    client.onFrame(40);
    EXPECT_EQ(ran, 0);
    client.onFrame(20);
    EXPECT_EQ(ran, 1);

    double w = 0;
    client.stage().addEventListener(events::Event::RESIZE, [&](events::Event& e) { w = e.data()["width"].asNumber(); });
    client.onResize(300, 600);
    EXPECT_EQ(w, 300);
    EXPECT_FLOAT_EQ(client.stage().contentScaleFactor(), 1);
    client.onRender();
    EXPECT_EQ(client.renderer().frameStats().quads, 1);
}

}  // namespace
}  // namespace platform::scene

/*
 * Checks how input at a stage position becomes events on display objects, and what buttons, movie
 * clips and the window client make of it. A press binds the touch to the object found under it,
 * and later moves and the release go to that object for as long as it is on the stage. Without a
 * press the object under the pointer hears hover, and the one left behind hears an event with no
 * touch of its own. Listeners may remove or dispose objects in the middle of all this, so several
 * tests change the tree between the phases of one touch.
 */
#include <gtest/gtest.h>

#include <functional>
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
    // The two lists grow together: entry i of each belongs to the same event.
    std::vector<std::string> seen;
    std::vector<bool> involved;
    // The listener keeps bare pointers to the recorder and the object, so the recorder must
    // neither move nor die while the object can still hear touches.
    void listen(DisplayObject* o) {
        o->addEventListener(TouchEvent::TOUCH, [this, o](events::Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            const Touch* t = te.getTouch(o);
            seen.push_back(t ? std::string(touchPhaseName(t->phase)) : "-");
            // Recorded separately, because the answers can differ: after a drag off the object
            // getTouch still finds the touch, while interactsWith is false.
            involved.push_back(te.interactsWith(o));
        });
    }
};

// Puts A on (0, 0) to (50, 50) and B on (60, 60) to (100, 100), with a gap between them, so a
// point such as (10, 10) or (80, 80) belongs to exactly one of the two.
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
    // A move to the position the touch already has is reported as stationary.
    stage.handleTouch(TouchPhase::Moved, 80, 80);  // no movement
    stage.handleTouch(TouchPhase::Ended, 80, 80);  // ends off A
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"began", "moved", "stationary", "ended"}));
    EXPECT_EQ(ra.involved, (std::vector<bool>{true, false, false, false}));
    // B lay under the pointer for the move and the release, yet hears nothing, since the touch
    // began on A.
    EXPECT_TRUE(rb.seen.empty());
    EXPECT_FALSE(stage.isTouching());
}

TEST_F(TouchTable, GetTouchFiltersByPhaseAndKnowsTheLocation) {
    std::optional<Point> began;
    int endedSeen = 0;
    a->addEventListener(TouchEvent::TOUCH, [&](events::Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        // The location is given in the space of the object passed in. With A at (5, 5) the press
        // at (10, 12) becomes (5, 7).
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
    // The box goes on top of A and B and its child fills the whole stage, so it would catch any
    // touch if it were touchable.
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
    // Touchability is looked up at each new press, so turning it on again is enough for the inner
    // quad to be found.
    EXPECT_EQ(rInner.seen, (std::vector<std::string>{"began"}));
}

TEST_F(TouchTable, HoverFollowsMotionAndTellsTheObjectLeftBehind) {
    stage.handleTouch(TouchPhase::Hover, 10, 10);
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"hover"}));
    stage.handleTouch(TouchPhase::Hover, 70, 70);  // from A to B
    // The "-" is the notice that the pointer has left. A listener with a hover look has to treat a
    // missing touch as the sign to drop it.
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
    // Leaving the object must put the cursor back, as A has not asked for the hand.
    stage.handleTouch(TouchPhase::Hover, 10, 10);
    EXPECT_EQ(Cursor::current(), CursorKind::Auto);
}

TEST_F(TouchTable, ATargetDisposedMidTouchHearsNothingMore) {
    stage.handleTouch(TouchPhase::Began, 10, 10);
    a->removeFromParent(true);
    // With the fixture's own reference gone as well, the quad may no longer exist when the next
    // move arrives, so the touch must not rely on its target being alive.
    a.reset();
    stage.handleTouch(TouchPhase::Moved, 20, 20);
    stage.handleTouch(TouchPhase::Ended, 20, 20);
    EXPECT_EQ(ra.seen, (std::vector<std::string>{"began"}));
}

// The touch follows its object only while that object is on the stage.
TEST_F(TouchTable, ATargetThatLeftTheStageHearsNoMoreOfTheTouch) {
    Stage other{100, 100};
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::vector<std::string> heard;
    };
    // The first two cases leave the quad off this stage, so only the press is heard. In the third
    // it is back before the next move, and the touch goes on as if nothing had happened.
    const Case cases[] = {
        {"removed", [this] { a->removeFromParent(); }, {"began"}},
        {"moved under another stage", [&] { other.addChild(a); }, {"began"}},
        {"removed and put back", [this] {
             a->removeFromParent();
             stage.addChild(a);
         }, {"began", "moved", "ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ra.seen.clear();
        stage.handleTouch(TouchPhase::Began, 10, 10);
        c.leave();
        stage.handleTouch(TouchPhase::Moved, 20, 20);
        stage.handleTouch(TouchPhase::Ended, 20, 20);
        EXPECT_EQ(ra.seen, c.heard);
        // The touch itself must still end on the stage, even when there is no one left to tell.
        EXPECT_FALSE(stage.isTouching());
        // Brings the quad back to the bottom of this stage for the next case, whether it has no
        // parent, sits under the other stage or was put back on top.
        stage.addChildAt(a, 0);
    }
}

// The object left behind hears first; whatever it drops is gone before the new
// target's turn, and no one hears the touch on its behalf.
TEST(TouchLifetime, TheObjectLeftBehindMayDropTheNewTarget) {
    // Both ways of reaching a new object are tried: the pointer moving onto it, and a press
    // landing on it straight from elsewhere.
    for (TouchPhase phase : {TouchPhase::Hover, TouchPhase::Began}) {
        SCOPED_TRACE(std::string(touchPhaseName(phase)));
        Stage stage{100, 100};
        auto a = std::make_shared<Quad>(50, 50);
        auto b = std::make_shared<Quad>(40, 40);
        b->setPosition(60, 60);
        stage.addChild(a);
        stage.addChild(b);
        int bHeard = 0;
        b->addEventListener(TouchEvent::TOUCH, [&bHeard](events::Event&) { ++bHeard; });
        stage.handleTouch(TouchPhase::Hover, 10, 10);  // over A
        // Added after the hover over A, so that first event cannot set off the removal too early.
        a->addEventListener(TouchEvent::TOUCH, [&b](events::Event&) {
            // A may hear further events after B is gone, and then there is nothing left to remove.
            if (!b) return;
            b->removeFromParent(true);
            b.reset();
        });
        // A hears first that the pointer has left it and drops B, which had already been found as
        // the new target.
        stage.handleTouch(phase, 70, 70);  // onto B, which A drops
        EXPECT_FALSE(b);
        EXPECT_EQ(bHeard, 0);
        stage.handleTouch(TouchPhase::Ended, 70, 70);
    }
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
    // The window stays 200 by 100 pixels while the stage becomes 100 by 50 points, so window
    // positions are halved.
    client.stage().setSize(100, 50);  // two pixels a point
    std::vector<std::string> phases;
    q->addEventListener(TouchEvent::TOUCH, [&](events::Event& e) {
        if (auto* t = static_cast<TouchEvent&>(e).getTouch(q.get())) phases.push_back(std::string(touchPhaseName(t->phase)));
    });
    client.onTouch(runtime::TouchPhase::Began, 90, 90);  // (45, 45) in points
    // This is (75, 45) in points, off the 50 wide quad. The release still reaches it, because the
    // touch began there.
    client.onTouch(runtime::TouchPhase::Ended, 150, 90);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));

    int ran = 0;
    // The main juggler is shared by the whole process, and the client's frames are what moves it
    // on.
    tween::Juggler::main().delayedCall(0.05, [&] { ++ran; });
    // Frames are given in milliseconds and delays in seconds: after 40 the clock is at 0.04, short
    // of 0.05, and after 20 more at 0.06.
    client.onFrame(40);
    EXPECT_EQ(ran, 0);
    client.onFrame(20);
    EXPECT_EQ(ran, 1);

    double w = 0;
    client.stage().addEventListener(events::Event::RESIZE, [&](events::Event& e) { w = e.data()["width"].asNumber(); });
    client.onResize(300, 600);
    // A window resize gives the stage the window's size in points, which undoes the setSize above
    // and brings the scale from 2 back to 1.
    EXPECT_EQ(w, 300);
    EXPECT_FLOAT_EQ(client.stage().contentScaleFactor(), 1);
    client.onRender();
    EXPECT_EQ(client.renderer().frameStats().quads, 1);
}

}  // namespace
}  // namespace platform::scene

#include "platform/render/Renderer.h"
#include "platform/scene/Button.h"
#include "platform/scene/MovieClip.h"
#include "platform/texture/ConcreteTexture.h"

namespace platform::scene {
namespace {

// Sets up a button on (100, 100) to (140, 120) inside a box on the stage. The triggered event is
// counted on the box, so each count also proves that the event bubbled. The renderer is declared
// first and therefore destroyed last, after the textures and the stage.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        up = texture::ConcreteTexture::fromColor(40, 20, 0xFFFF0000);
        down = texture::ConcreteTexture::fromColor(40, 20, 0xFF00FF00);
        button = std::make_shared<Button>(up, "Play", down);
        button->setPosition(100, 100);
        box->addChild(button);
        stage.addChild(box);
        box->addEventListener(events::Event::TRIGGERED, [this](events::Event&) { ++triggered; });
    }
    std::unique_ptr<render::Renderer> renderer = render::Renderer::createHeadless();
    Stage stage{400, 400};
    std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
    std::shared_ptr<texture::Texture> up, down;
    std::shared_ptr<Button> button;
    int triggered = 0;
};

TEST_F(Buttons, PressAndReleaseTriggersOnceAndBubbles) {
    stage.handleTouch(TouchPhase::Began, 110, 110);
    EXPECT_TRUE(button->isDown());
    // The right edge is at 140, so 180 is 40 away, within the 50 points at which a press is given
    // up.
    stage.handleTouch(TouchPhase::Moved, 180, 110);  // 40 beyond the right edge
    EXPECT_TRUE(button->isDown());
    stage.handleTouch(TouchPhase::Ended, 180, 110);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isDown());
}

TEST_F(Buttons, DraggingFarAwayGivesUpThePress) {
    stage.handleTouch(TouchPhase::Began, 110, 110);
    stage.handleTouch(TouchPhase::Moved, 200, 110);  // 60 beyond the right edge
    EXPECT_FALSE(button->isDown());
    // Coming back over the button does not take the press up again, so the release must not
    // trigger.
    stage.handleTouch(TouchPhase::Moved, 110, 110);
    stage.handleTouch(TouchPhase::Ended, 110, 110);
    EXPECT_EQ(triggered, 0);
}

TEST_F(Buttons, ADisabledButtonIgnoresTouchesAndFades) {
    button->setEnabled(false);
    stage.handleTouch(TouchPhase::Began, 110, 110);
    stage.handleTouch(TouchPhase::Ended, 110, 110);
    EXPECT_EQ(triggered, 0);
    // The fading is applied to the button's contents, its first child, and not read from the
    // button itself.
    EXPECT_FLOAT_EQ(button->getChildAt(0)->alpha(), 0.5f);
    EXPECT_EQ(button->text(), "Play");
    button->setText("");
    EXPECT_EQ(button->text(), "");
    EXPECT_THROW(Button(nullptr), std::invalid_argument);
}

// The give-up distance is measured from the button as it lies unpressed, also
// when the pressed look is the up texture shrunk about its centre.
TEST(ButtonDrag, GivesUpFiftyPointsBeyondTheUnpressedBounds) {
    struct Case {
        const char* name;
        float x, y;  // the move, on a 200 x 100 button at (100, 100)
        bool stillDown;
    };
    // The button covers (100, 100) to (300, 200), so 345 is 45 beyond the right edge. The corner
    // case (350, 250) is exactly 50 out on both axes and still counts: the limit is inclusive and
    // applies to each axis, not to the diagonal distance of about 71.
    const Case cases[] = {
        {"45 right", 345, 150, true},   {"49 right", 349, 150, true},  {"51 right", 351, 150, false},
        {"45 left", 55, 150, true},     {"51 left", 49, 150, false},   {"45 below", 200, 245, true},
        {"49 below", 200, 249, true},   {"51 below", 200, 251, false}, {"45 above", 200, 55, true},
        {"51 above", 200, 49, false},   {"on the corner", 350, 250, true},
    };
    auto renderer = render::Renderer::createHeadless();
    auto up = texture::ConcreteTexture::fromColor(200, 100, 0xFFFF0000);
    auto down = texture::ConcreteTexture::fromColor(200, 100, 0xFF00FF00);
    for (bool withDownTexture : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withDownTexture ? ", down texture" : ", shrunk"));
            Stage stage{600, 600};
            // Without a down texture the pressed button shrinks. A limit measured from that
            // smaller shape would be reached too soon, which the cases at 49 points would reveal.
            auto button = std::make_shared<Button>(up, "OK", withDownTexture ? down : nullptr);
            button->setPosition(100, 100);
            stage.addChild(button);
            int triggered = 0;
            button->addEventListener(events::Event::TRIGGERED, [&](events::Event&) { ++triggered; });
            // Presses the middle of the button, which lies inside it in either pressed look.
            stage.handleTouch(TouchPhase::Began, 200, 150);
            ASSERT_TRUE(button->isDown());
            stage.handleTouch(TouchPhase::Moved, c.x, c.y);
            EXPECT_EQ(button->isDown(), c.stillDown);
            stage.handleTouch(TouchPhase::Ended, c.x, c.y);
            EXPECT_EQ(triggered, c.stillDown ? 1 : 0);
        }
}

// A press ends with the screen it was on: a release after the button has left
// the stage triggers nothing, also once it is back.
TEST_F(Buttons, AReleaseAfterTheButtonLeftTheStageTriggersNothing) {
    Stage other{400, 400};
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // Each entry takes the button off its stage between press and release. The third puts it back
    // at once, so checking only at the release whether it is on the stage would not be enough.
    const Case cases[] = {
        {"its screen removed", [this] { box->removeFromParent(); }},
        {"the button removed", [this] { button->removeFromParent(); }},
        {"its screen removed and put back",
         [this] {
             box->removeFromParent();
             stage.addChild(box);
         }},
        {"its screen moved under another stage", [&] { other.addChild(box); }},
    };
    int heard = 0;  // on the button itself, which may have left the screen that hears the bubble
    button->addEventListener(events::Event::TRIGGERED, [&](events::Event&) { ++heard; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.handleTouch(TouchPhase::Began, 110, 110);
        ASSERT_TRUE(button->isDown());
        c.leave();
        // This point is still over the button's old place and well within the drag limit, so only
        // the leaving can explain why nothing is triggered.
        stage.handleTouch(TouchPhase::Moved, 112, 110);
        stage.handleTouch(TouchPhase::Ended, 112, 110);
        EXPECT_EQ(heard, 0);
        EXPECT_FALSE(button->isDown());
        // The button goes back into its box first and then the box onto this stage. After the last
        // case the box still has a stage, but the wrong one, so the stages are compared and not
        // just tested for null.
        if (!button->parent()) box->addChild(button);
        if (box->stage() != &stage) stage.addChild(box);
        // Pressed afresh, it works again.
        stage.handleTouch(TouchPhase::Began, 110, 110);
        stage.handleTouch(TouchPhase::Ended, 110, 110);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(triggered, 1);
        // Both counters start again from zero, since the next case expects none before the fresh
        // press and one after it.
        heard = triggered = 0;
    }
}

TEST(MovieClip, AdvancedOnlyByItsOwnerWithACompletionEvent) {
    auto renderer = render::Renderer::createHeadless();
    std::vector<std::shared_ptr<texture::Texture>> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(texture::ConcreteTexture::fromColor(8, 8, 0xFF000000u + uint32_t(i)));
    // Ten frames a second make 0.1 seconds each, so the four textures last 0.4 seconds.
    auto clip = std::make_shared<MovieClip>(frames, 10);
    int completed = 0;
    clip->addEventListener(events::Event::COMPLETE, [&](events::Event&) { ++completed; });
    clip->setLoop(false);
    EXPECT_FLOAT_EQ(clip->totalTime(), 0.4f);
    // 0.15 seconds falls into the second frame, which runs from 0.1 to 0.2.
    clip->advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), frames[1]);
    // The clip is now asked for 0.45 seconds in all. Without looping it stops on the last frame
    // and reports completion once.
    clip->advanceTime(0.3);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_TRUE(clip->isComplete());
    EXPECT_EQ(completed, 1);
    // A clip that is already complete ignores further time and must not send the event again.
    clip->advanceTime(1);
    EXPECT_EQ(completed, 1);
    // Going back to a frame also takes the clip out of its completed state, so it can play once
    // more.
    clip->setCurrentFrame(0);
    clip->setLoop(true);
    clip->advanceTime(0.45);  // one pass and a bit
    // 0.45 - 0.4 leaves 0.05 seconds, still in the first frame. When looping, the event is sent at
    // the end of a pass.
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(completed, 2);
    // An index past the end is limited to the last frame, 3. It does not wrap around, which would
    // give 1.
    clip->setCurrentFrame(9);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_THROW(MovieClip({}, 10), std::invalid_argument);
}

}  // namespace
}  // namespace platform::scene

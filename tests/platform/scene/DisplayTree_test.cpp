/*
 * Checks the geometry, ownership and event rules of the display tree. Objects are placed under
 * parents, and their bounds and points are compared in local, parent and global spaces, also after
 * a cached matrix has gone stale or an axis has shrunk to nothing. Containers are checked for
 * child order, moves between parents, disposal and lifetime during a dispatch. Hit tests run from
 * the topmost child down and must respect visibility, touchability and clipping. The stage tests
 * at the end cover resizing, keys and the frame event. Trees are built from shared pointers, with
 * the parent as an owner of its children.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/scene/KeyboardEvent.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

namespace platform::scene {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

void expectRect(const Rectangle& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

TEST(DisplayObject, TransformPivotScaleRotationAndConversions) {
    auto parent = std::make_shared<Sprite>();
    parent->setPosition(100, 50);
    auto quad = std::make_shared<Quad>(40, 20);
    parent->addChild(quad);
    quad->setPivotX(20);
    quad->setPivotY(10);
    quad->setPosition(10, 10);
    // The pivot (20, 10) is the point that lands on the position (10, 10), so the left edge is 10
    // - 20 = -10 and the top edge 10 - 10 = 0.
    expectRect(quad->getBounds(parent.get()), -10, 0, 40, 20);
    // A null target means the outermost space, so the parent's position is added: -10 + 100 = 90
    // and 0 + 50 = 50.
    expectRect(quad->getBounds(nullptr), 90, 50, 40, 20);

    quad->setRotation(PI / 2);  // about the pivot
    // A quarter turn swaps the sides to 20 by 40 around the fixed point (10, 10), so x runs from 0
    // to 20 and y from -10 to 30.
    expectRect(quad->getBounds(parent.get()), 0, -10, 20, 40);
    EXPECT_NEAR(quad->width(), 20, 1e-3);
    EXPECT_NEAR(quad->height(), 40, 1e-3);

    quad->setRotation(0);
    quad->setScaleX(-1);  // a mirror about the pivot
    expectRect(quad->getBounds(parent.get()), -10, 0, 40, 20);
    // The corner is 20 left of the pivot. Mirrored it is 20 to the right, so its global x is 100 +
    // 10 + 20 = 130, while y is 50 + 10 - 10 = 50.
    Point g = quad->localToGlobal({0, 0});  // the left corner now lies on the right
    EXPECT_NEAR(g.x, 130, 1e-3);
    EXPECT_NEAR(g.y, 50, 1e-3);
    Point back = quad->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    // One scale for both axes also replaces the mirror, so the width becomes 40 * 2 = 80.
    quad->setScale(2);
    EXPECT_FLOAT_EQ(quad->scaleY(), 2);
    EXPECT_NEAR(quad->width(), 80, 1e-3);
    quad->setWidth(20);  // width setters scale
    EXPECT_NEAR(quad->scaleX(), 0.5, 1e-5);
    // The new scale comes from the unscaled size, 60 / 20 = 3, and not from the scale of 2 that
    // was set before.
    quad->setHeight(60);
    EXPECT_NEAR(quad->scaleY(), 3, 1e-5);
}

// The local matrix is kept between changes: every way of moving, turning,
// scaling or sizing an object must show in the matrix, the bounds and the
// drawing at once, as on an object that never had its matrix asked for.
TEST(DisplayObject, EveryChangeOfPlaceShowsInTheMatrixAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Quad&)> change;
    };
    // Each entry changes the place in one way, by setter or by tween property name. A new property
    // that affects the matrix belongs in this table, or a matrix that is not refreshed after it
    // would go unnoticed. The rotation of 4.0 lies past pi, so it also goes through the wrapping
    // of angles.
    const std::vector<Case> cases = {
        {"setX", [](Quad& q) { q.setX(7); }},
        {"setY", [](Quad& q) { q.setY(-3); }},
        {"setPosition", [](Quad& q) { q.setPosition(5, 9); }},
        {"setPivotX", [](Quad& q) { q.setPivotX(4); }},
        {"setPivotY", [](Quad& q) { q.setPivotY(6); }},
        {"alignPivotToCentre", [](Quad& q) { q.alignPivotToCentre(); }},
        {"setScaleX", [](Quad& q) { q.setScaleX(-2); }},
        {"setScaleY", [](Quad& q) { q.setScaleY(0.5f); }},
        {"setScale", [](Quad& q) { q.setScale(3); }},
        {"setRotation", [](Quad& q) { q.setRotation(0.7f); }},
        {"setWidth", [](Quad& q) { q.setWidth(50); }},
        {"setHeight", [](Quad& q) { q.setHeight(5); }},
        {"setWidth after a scale of 0", [](Quad& q) { q.setScaleX(0), q.setWidth(30); }},
        {"tween x", [](Quad& q) { q.tweenSet("x", 11); }},
        {"tween y", [](Quad& q) { q.tweenSet("y", 12); }},
        {"tween pivotX", [](Quad& q) { q.tweenSet("pivotX", 2); }},
        {"tween pivotY", [](Quad& q) { q.tweenSet("pivotY", 3); }},
        {"tween scaleX", [](Quad& q) { q.tweenSet("scaleX", 1.5); }},
        {"tween scaleY", [](Quad& q) { q.tweenSet("scaleY", 2.5); }},
        {"tween scale", [](Quad& q) { q.tweenSet("scale", 0.25); }},
        {"tween rotation past pi", [](Quad& q) { q.tweenSet("rotation", 4.0); }},
        {"tween width", [](Quad& q) { q.tweenSet("width", 33); }},
        {"tween height", [](Quad& q) { q.tweenSet("height", 44); }},
    };
    auto placed = [] {
        auto q = std::make_shared<Quad>(20, 10);
        q->setPosition(1, 2);
        q->setRotation(0.2f);
        return q;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both quads start out the same. Only the first is asked for its matrix and bounds before
        // the change, so only it can be holding an outdated result.
        auto asked = placed(), fresh = placed();
        auto parent = std::make_shared<Sprite>();
        parent->addChild(asked);
        (void)asked->transformationMatrix();
        (void)asked->getBounds(parent.get());
        c.change(*asked);
        c.change(*fresh);
        Matrix a = asked->transformationMatrix(), f = fresh->transformationMatrix();
        EXPECT_FLOAT_EQ(a.a, f.a);
        EXPECT_FLOAT_EQ(a.b, f.b);
        EXPECT_FLOAT_EQ(a.c, f.c);
        EXPECT_FLOAT_EQ(a.d, f.d);
        EXPECT_FLOAT_EQ(a.tx, f.tx);
        EXPECT_FLOAT_EQ(a.ty, f.ty);
        // The expected bounds come from the matrix of the fresh quad, applied to the unscaled 20
        // by 10 rectangle, so they do not depend on anything the other quad has kept.
        Rectangle expected = f.transformBounds({0, 0, 20, 10});
        expectRect(asked->getBounds(parent.get()), expected.x, expected.y, expected.width, expected.height);
    }
}

TEST(DisplayObject, RotationIsKeptWithinPlusMinusPi) {
    Quad q(1, 1);
    // A full turn is taken off: 3 pi / 2 - 2 pi = -pi / 2.
    q.setRotation(3 * PI / 2);
    EXPECT_NEAR(q.rotation(), -PI / 2, 1e-5);
}

TEST(DisplayObject, BoundsBetweenSiblingSpaces) {
    auto root = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    root->addChild(a);
    root->addChild(b);
    a->setPosition(10, 0);
    b->setPosition(0, 30);
    b->setScale(2);
    auto q = std::make_shared<Quad>(10, 10);
    a->addChild(q);
    // In the root the quad covers (10, 0) to (20, 10). Going into b takes off its position and
    // halves the rest: x = 10 / 2 = 5, y = (0 - 30) / 2 = -15, and both sides become 5.
    expectRect(q->getBounds(b.get()), 5, -15, 5, 5);
    expectRect(a->getBounds(root.get()), 10, 0, 10, 10);
    // The empty sprite b adds nothing to the bounds. If its origin at (0, 30) counted, the
    // rectangle would start at x = 0 and reach down to 30.
    expectRect(root->getBounds(root.get()), 10, 0, 10, 10);
}

TEST(Container, AddWithReparentingAndChildOrder) {
    auto one = std::make_shared<Sprite>(), two = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1), c = std::make_shared<Quad>(1, 1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    one->addChild(a);
    one->addChild(b);
    one->addChild(c);
    EXPECT_EQ(one->getChildIndex(c.get()), 2);
    // The order goes from a, b, c to c, a, b, and the swap below makes it c, b, a.
    one->setChildIndex(c.get(), 0);
    EXPECT_EQ(one->getChildAt(0)->name(), "c");
    one->swapChildren(a.get(), b.get());
    EXPECT_EQ(one->getChildAt(1)->name(), "b");
    EXPECT_EQ(one->getChildByName("a"), a.get());
    one->addChild(c);  // already a child: moves to the top
    EXPECT_EQ(one->getChildAt(2), c.get());

    std::vector<std::string> heard;
    a->addEventListener(events::Event::REMOVED, [&](events::Event&) { heard.push_back("removed"); });
    a->addEventListener(events::Event::ADDED, [&](events::Event&) { heard.push_back("added"); });
    // The listeners were added after the first addChild, so they hear only this move: first the
    // leaving of the old parent, then the joining of the new one.
    two->addChild(a);  // moves over from one
    EXPECT_EQ(a->parent(), two.get());
    EXPECT_EQ(one->numChildren(), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"removed", "added"}));
    EXPECT_THROW(one->getChildAt(5), RangeError);
    EXPECT_THROW(two->addChild(two), std::invalid_argument);
    // With two placed under one, adding one to two would close a ring, so it must be refused just
    // like adding a container to itself.
    one->addChild(two);
    EXPECT_THROW(two->addChild(one), std::invalid_argument);
    // The quad is now a grandchild of one, so contains() has to look through the whole branch and
    // not only at direct children.
    EXPECT_TRUE(one->contains(a.get()));
}

TEST(Container, StageEventsReachTheWholeAddedTree) {
    Stage stage(100, 100);
    auto branch = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    branch->addChild(leaf);
    int added = 0, removed = 0;
    leaf->addEventListener(events::Event::ADDED_TO_STAGE, [&](events::Event&) { ++added; });
    leaf->addEventListener(events::Event::REMOVED_FROM_STAGE, [&](events::Event&) { ++removed; });
    // The leaf joined its branch while that was off the stage. It must therefore be told now,
    // although only the branch is being added.
    stage.addChild(branch);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(leaf->stage(), &stage);
    branch->removeFromParent();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(Container, DisposeIsIdempotentAndReachesChildren) {
    auto root = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(1, 1);
    root->addChild(child);
    int heard = 0;
    child->addEventListener("ping", [&](events::Event&) { ++heard; });
    root->dispose();
    // The second call must do nothing harmful, since an object can be disposed both by its
    // container and by its owner.
    root->dispose();
    EXPECT_TRUE(child->isDisposed());
    // Disposal has dropped the listeners, so a dispatch on the disposed child reaches no one.
    child->dispatchEventWith("ping");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(root->hitTest({0.5f, 0.5f}), nullptr);
}

TEST(Container, AChildThatOutlivesItsContainerHasNoParent) {
    auto child = std::make_shared<Quad>(1, 1);
    {
        // The root dies at the end of this block while the child is still held outside. The child
        // must not keep a pointer to the parent that is gone.
        auto root = std::make_shared<Sprite>();
        root->addChild(child);
        root->dispose();
    }
    EXPECT_EQ(child->parent(), nullptr);
    child->removeFromParent(true);  // nothing left to detach from
    EXPECT_TRUE(child->isDisposed());
}

TEST(Container, RemovalInsideOwnDispatchKeepsTheObjectAliveUntilItEnds) {
    auto root = std::make_shared<Sprite>();
    std::weak_ptr<Quad> watch;
    {
        auto button = std::make_shared<Quad>(10, 10);
        // Only a weak pointer stays behind, so after this block the root's child list is the
        // single owner of the button.
        watch = button;
        root->addChild(button);
    }
    int rootHeard = 0;
    root->addEventListener(events::Event::TRIGGERED, [&](events::Event&) { ++rootHeard; });
    auto* raw = watch.lock().get();
    raw->addEventListener(events::Event::TRIGGERED, [&](events::Event& e) {
        EXPECT_EQ(e.target(), raw);
        raw->removeFromParent(true);  // the only owner lets go
        // The root has let go by now, so it is the running dispatch that must hold the object
        // until the last listener has returned.
        EXPECT_FALSE(watch.expired());
    });
    raw->dispatchEventWith(events::Event::TRIGGERED, true);  // "triggered" bubbles
    // The root still hears the bubbling event although the button left it during the first
    // listener, so the way up is not read again from the parent after that.
    EXPECT_EQ(rootHeard, 1);
    EXPECT_TRUE(watch.expired());
}

TEST(HitTest, HonoursVisibleTouchableAndClip) {
    auto root = std::make_shared<Sprite>();
    auto box = std::make_shared<Sprite>();
    auto under = std::make_shared<Quad>(100, 100);
    auto top = std::make_shared<Quad>(50, 50);
    root->addChild(under);
    root->addChild(box);
    box->addChild(top);
    EXPECT_EQ(root->hitTest({10, 10}, true), top.get());
    top->setVisible(false);
    EXPECT_EQ(root->hitTest({10, 10}, true), under.get());
    // Passing false asks for pure geometry, so the invisible quad is found; true asks as a touch
    // would.
    EXPECT_EQ(root->hitTest({10, 10}, false), top.get());
    top->setVisible(true);
    box->setTouchable(false);  // hides its children from touch
    EXPECT_EQ(root->hitTest({10, 10}, true), under.get());
    box->setTouchable(true);
    box->setClipRect(Rectangle{0, 0, 20, 20});
    EXPECT_EQ(root->hitTest({10, 10}, true), top.get());
    // The point (30, 30) lies within the 50 by 50 quad but outside the 20 by 20 clip, so the touch
    // falls through to the quad below.
    EXPECT_EQ(root->hitTest({30, 30}, true), under.get());
    // The clip limits the bounds as well, from 50 by 50 to 20 by 20.
    expectRect(box->getBounds(root.get()), 0, 0, 20, 20);
}

// A flattened object (a popup popping in from scale 0, a card turned edge-on)
// covers no area: touches pass to what lies below, and its bounds are empty.
TEST(HitTest, AFlattenedObjectCoversNothing) {
    struct Case {
        const char* name;
        float x, y, scaleX, scaleY, rotation;
        bool inContainer;  // flattened through its parent instead of itself
    };
    const Case cases[] = {
        {"scale 0 at the origin", 0, 0, 0, 0, 0, false},
        {"scale 0 off the origin", -20, -20, 0, 0, 0, false},
        {"width 0", 0, 0, 0, 1, 0, false},
        {"height 0", 0, 0, 1, 0, 0, false},
        {"width 0, turned", 0, 0, 0, 1, 0.5f, false},
        {"a container at scale 0", 0, 0, 0, 0, 0, true},
        {"a container at scale 0, turned", -10, -10, 0, 0, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(100, 100);
        auto under = std::make_shared<Quad>(100, 100);
        auto over = std::make_shared<Quad>(50, 50);
        auto box = std::make_shared<Sprite>();
        stage.addChild(under);
        stage.addChild(box);
        box->addChild(over);
        // Either the quad itself or its container is flattened. The checks below are the same for
        // both, since a collapse anywhere up the chain leaves the quad without area.
        DisplayObject* flat = c.inContainer ? static_cast<DisplayObject*>(box.get()) : over.get();
        flat->setPosition(c.x, c.y);
        flat->setScaleX(c.scaleX);
        flat->setScaleY(c.scaleY);
        flat->setRotation(c.rotation);
        // The points include the origin, onto which an object of scale 0 at (0, 0) collapses, and
        // (90, 5), which lies outside the smaller quad even at full size.
        for (Point p : {Point{0, 0}, Point{10, 10}, Point{20, 20}, Point{49, 49}, Point{90, 5}}) {
            EXPECT_EQ(stage.hitTest(p, true), under.get()) << p.x << ", " << p.y;
            // Asked from its own side, the flattened object has no local point either.
            EXPECT_EQ(over->hitTest(over->globalToLocal(p), true), nullptr) << p.x << ", " << p.y;
        }
        EXPECT_TRUE(flat->getBounds(&stage).isEmpty());
        EXPECT_TRUE(over->getBounds(&stage).isEmpty());
        // The box holds nothing but the flattened quad, so its own bounds are empty too, even in
        // the cases where the box itself keeps its scale.
        EXPECT_TRUE(box->getBounds(&stage).isEmpty());
        // Nothing has an extent inside a space that has collapsed.
        EXPECT_TRUE(under->getBounds(flat).isEmpty());
        EXPECT_TRUE(stage.getBounds(over.get()).isEmpty());
    }
}

// Flattened along one axis only, an object keeps its length along the other,
// so the width setters still reach it.
TEST(HitTest, AFlattenedObjectKeepsItsLengthAndCanBeSizedAgain) {
    auto parent = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(40, 20);
    parent->addChild(quad);
    quad->setPosition(5, 5);
    quad->setScaleY(0);
    expectRect(quad->getBounds(parent.get()), 5, 5, 40, 0);
    quad->setScale(0);
    // At scale 0 the present width is 0, so the new scale has to come from the unscaled width: 80
    // / 40 = 2.
    quad->setWidth(80);
    EXPECT_NEAR(quad->scaleX(), 2, 1e-5);
    // Only the width is back. The vertical scale is still 0, so there is nothing to hit until the
    // height is set to 10, which gives 10 / 20 = 0.5.
    EXPECT_EQ(parent->hitTest({10, 5}, true), nullptr);
    quad->setHeight(10);
    EXPECT_NEAR(quad->scaleY(), 0.5, 1e-5);
    EXPECT_EQ(parent->hitTest({10, 5}, true), quad.get());
}

TEST(Stage, ResizeAndKeyEvents) {
    Stage stage(480, 740);
    double w = 0, h = 0;
    stage.addEventListener(events::Event::RESIZE, [&](events::Event& e) {
        w = e.data()["width"].asNumber();
        h = e.data()["height"].asNumber();
    });
    stage.setSize(960, 1480);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 1480);
    // The stage stays 960 wide while the view port is 480, so the factor is 480 / 960 = 0.5.
    stage.setViewPort(480, 740);
    EXPECT_FLOAT_EQ(stage.contentScaleFactor(), 0.5f);

    uint32_t code = 0;
    stage.addEventListener(KeyboardEvent::KEY_UP, [&](events::Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        code = k.keyCode();
        // handleKey returns true when a listener has prevented the default, which happens here for
        // code 27 alone.
        if (code == 27) k.preventDefault();
    });
    EXPECT_TRUE(stage.handleKey(false, 27));
    EXPECT_EQ(code, 27u);
    EXPECT_FALSE(stage.handleKey(false, 13));
    // The same code with true as the first argument is no KEY_UP event, so the listener is not run
    // and nothing prevents the default.
    EXPECT_FALSE(stage.handleKey(true, 27));
}

TEST(Stage, EnterFrameCarriesThePassedTime) {
    Stage stage(10, 10);
    auto child = std::make_shared<Sprite>();
    stage.addChild(child);
    double passed = 0;
    // The event data is the time passed since the last frame and not a running clock, so the
    // values have to be summed: 0.016 + 0.02 = 0.036.
    child->addEventListener(events::Event::ENTER_FRAME, [&](events::Event& e) { passed += e.data().asNumber(); });
    stage.advanceTime(0.016);
    stage.advanceTime(0.02);
    EXPECT_NEAR(passed, 0.036, 1e-9);
}

}  // namespace
}  // namespace platform::scene

// The textured button, the layout button controls and their hit shapes.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "core/ui/guiSystem/UIButton.h"
#include "core/ui/guiSystem/UICustomButton.h"
#include "core/ui/guiSystem/UIImage.h"
#include "core/ui/guiSystem/UIText.h"
#include "core/ui/guiSystem/button/QovButton.h"
#include "core/ui/guiSystem/buttonColliders/CircleCollider.h"
#include "platform/scene/Quad.h"

using namespace gui_test;
using core::ui::guiSystem::UIButton;
using core::ui::guiSystem::UICustomButton;
using core::ui::guiSystem::UIImage;
using core::ui::guiSystem::UIText;
using core::ui::guiSystem::UITextFormat;
using core::ui::guiSystem::button::QovButton;
using platform::scene::TouchPhase;

namespace {

// A button of 100 x 50 at (100, 100) under two containers on the stage,
// with every "triggered" counted where it is heard.
template <class B>
struct Pressable {
    GuiRig rig;
    std::shared_ptr<platform::scene::Sprite> outer = std::make_shared<platform::scene::Sprite>();
    std::shared_ptr<platform::scene::Sprite> inner = std::make_shared<platform::scene::Sprite>();
    std::shared_ptr<B> button;
    int onButton = 0, onInner = 0, onOuter = 0;

    // The listeners capture this, so a Pressable must stay where it is once place has run. The
    // containers keep their default position, which puts the button at x 100 to 200 and y 100 to
    // 150 on the stage.
    void place(std::shared_ptr<B> b) {
        button = std::move(b);
        rig.stage->addChild(outer);
        outer->addChild(inner);
        inner->addChild(button);
        button->setPosition(100, 100);
        button->addEventListener(platform::events::Event::TRIGGERED, [this](platform::events::Event&) { ++onButton; });
        // The containers never dispatch the event themselves; they count it only if it bubbles up
        // from the button.
        inner->addEventListener(platform::events::Event::TRIGGERED, [this](platform::events::Event&) { ++onInner; });
        outer->addEventListener(platform::events::Event::TRIGGERED, [this](platform::events::Event&) { ++onOuter; });
    }
    void touch(TouchPhase phase, float x, float y) { rig.stage->handleTouch(phase, x, y); }
    // Press in the middle, optionally move to (x, 125), release at (x, 125).
    void pressAndRelease(float x, bool move) {
        touch(TouchPhase::Began, 150, 125);
        // Without the move, the release is the first the button hears of the new position.
        if (move) touch(TouchPhase::Moved, x, 125);
        touch(TouchPhase::Ended, x, 125);
    }
};

std::shared_ptr<platform::texture::Texture> box(GuiRig& rig, float w, float h) {
    (void)rig;
    return platform::texture::ConcreteTexture::fromColor(w, h, 0xFF808080);
}

}  // namespace

TEST(QovButton, OnePressGivesOneTriggeredHeardByTheAncestors) {
    Pressable<QovButton> p;
    p.place(std::make_shared<QovButton>(box(p.rig, 100, 50)));
    p.pressAndRelease(150, false);
    EXPECT_EQ(p.onButton, 1);
    EXPECT_EQ(p.onInner, 1);
    EXPECT_EQ(p.onOuter, 1);
}

TEST(QovButton, DragBeyondTheEdge) {
    struct Case {
        const char* name;
        float releaseX;  // the button's right edge is at 200
        bool move;
        int triggered;
    };
    // The press survives up to 50 beyond the edge, that distance included: 200 + 50 = 250 still
    // triggers, 260 does not.
    const Case cases[] = {
        {"40 beyond the edge", 240, true, 1},
        {"exactly 50 beyond", 250, true, 1},
        {"60 beyond the edge", 260, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new stage and new counters, so no touch or count carries over.
        Pressable<QovButton> p;
        p.place(std::make_shared<QovButton>(box(p.rig, 100, 50)));
        p.pressAndRelease(c.releaseX, c.move);
        EXPECT_EQ(p.onButton, c.triggered);
        EXPECT_EQ(p.button->state(), QovButton::UP_STATE);
    }
    // Given up at 60, moving back over the button does not press it again.
    Pressable<QovButton> p;
    p.place(std::make_shared<QovButton>(box(p.rig, 100, 50)));
    p.touch(TouchPhase::Began, 150, 125);
    p.touch(TouchPhase::Moved, 260, 125);
    EXPECT_EQ(p.button->state(), QovButton::UP_STATE);
    // Leaving the range ends the press for good: the same touch coming back neither shows the down
    // state nor triggers at its end.
    p.touch(TouchPhase::Moved, 150, 125);
    EXPECT_EQ(p.button->state(), QovButton::UP_STATE);
    p.touch(TouchPhase::Ended, 150, 125);
    EXPECT_EQ(p.onButton, 0);
}

TEST(QovButton, PressedLook) {
    GuiRig rig;
    auto up = box(rig, 100, 50), down = box(rig, 100, 50);
    struct Case {
        const char* name;
        bool withDown;
        float scale, x, y;
    };
    // At 0.9 a button of 100 x 50 measures 90 x 45. The missing 10 and 5 are split between both
    // sides, which gives the offsets 5 and 2.5.
    for (const Case& c : {Case{"up texture only: shrunk to 0.9 about the centre", false, 0.9f, 5, 2.5f},
                          Case{"with a down texture: full size", true, 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto button = std::make_shared<QovButton>(up, "", nullptr, c.withDown ? down : nullptr);
        rig.stage->addChild(button);
        rig.stage->handleTouch(TouchPhase::Began, 50, 25);
        EXPECT_EQ(button->state(), QovButton::DOWN_STATE);
        EXPECT_EQ(button->background()->texture(), c.withDown ? down : up);
        EXPECT_NEAR(button->contents()->scaleX(), c.scale, 1e-6);
        EXPECT_NEAR(button->contents()->x(), c.x, 1e-4);
        EXPECT_NEAR(button->contents()->y(), c.y, 1e-4);
        rig.stage->handleTouch(TouchPhase::Ended, 50, 25);
        // The next case puts its button on the same spot, so this one has to leave the stage
        // first.
        button->removeFromParent(true);
    }
}

TEST(QovButton, DisabledButtons) {
    // Disabled: alpha 0.5 and touches ignored; with alphaWhenDisabled 1 it looks enabled.
    for (float alpha : {0.5f, 1.0f}) {
        Pressable<QovButton> p;
        p.place(std::make_shared<QovButton>(box(p.rig, 100, 50)));
        // The 0.5 pass keeps the default; only the other pass sets a value, and it does so before
        // disabling.
        if (alpha == 1) p.button->setAlphaWhenDisabled(1);
        p.button->setEnabled(false);
        EXPECT_FLOAT_EQ(p.button->contents()->alpha(), alpha);
        p.pressAndRelease(150, false);
        EXPECT_EQ(p.onButton, 0);
    }
    // Disabled while pressed: the up look; enabled again before the end, the end triggers.
    Pressable<QovButton> p;
    auto down = box(p.rig, 100, 50);
    p.place(std::make_shared<QovButton>(box(p.rig, 100, 50), "", nullptr, down));
    p.touch(TouchPhase::Began, 150, 125);
    // Disabling in mid-press swaps the down texture for the up texture at once, without waiting
    // for the touch to end.
    p.button->setEnabled(false);
    EXPECT_EQ(p.button->background()->texture(), p.button->upState());
    p.button->setEnabled(true);
    p.touch(TouchPhase::Ended, 150, 125);
    // The press itself is not forgotten while disabled; only the state at the end of the touch
    // decides whether it triggers.
    EXPECT_EQ(p.onButton, 1);
}

TEST(QovButton, LabelComesAndGoes) {
    GuiRig rig;
    QovButton button(box(rig, 100, 50));
    // The label does not exist until the first non-empty text is set.
    EXPECT_EQ(button.label(), nullptr);
    EXPECT_EQ(button.fontName(), "Verdana");
    button.setText("Play");
    auto* label = button.label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), button.contents());
    button.setText("");
    // Empty text detaches the label but the button keeps hold of it, so the pointer stays valid
    // and is compared again below.
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(button.text(), "");
    // Set while the label is detached; the bounds have to take effect when the text comes back.
    button.setTextBounds({10, 5, 80, 40});
    button.setText("Again");
    EXPECT_EQ(button.label(), label);  // the same label back, on the text bounds
    EXPECT_EQ(label->parent(), button.contents());
    EXPECT_FLOAT_EQ(label->x(), 10);
    EXPECT_FLOAT_EQ(label->width(), 80);
    EXPECT_EQ(label->hAlign(), "center");
    EXPECT_EQ(label->vAlign(), "center");
}

TEST(UIButton, HoverOnlyTexturesAndALayoutFormat) {
    GuiRig rig;
    auto up = rig.region("btn"), over = rig.region("btn_over");
    // Only up and hover textures: the over state shows the hover texture, the
    // pressed state the up texture shrunk.
    UIButton arrow("arrowLeft", rig.context, up, nullptr, std::nullopt, nullptr, over);
    // Sets the look directly, without a touch, so each state can be checked on its own.
    arrow.button()->setContents(QovButton::OVER_STATE);
    EXPECT_EQ(arrow.button()->background()->texture(), over);
    arrow.button()->setContents(QovButton::DOWN_STATE);
    EXPECT_EQ(arrow.button()->background()->texture(), up);
    EXPECT_FLOAT_EQ(arrow.button()->contents()->scaleX(), 0.9f);
    EXPECT_EQ(arrow.name(), "arrowLeft");

    UITextFormat format(0, 0, "close", "Arial", 20, 0x336699, "right", true);
    UIButton labelled("closeBtn", rig.context, up, rig.region("btn_down"), format);
    EXPECT_EQ(labelled.text(), "close");
    EXPECT_EQ(labelled.button()->fontName(), "Arial");
    EXPECT_FLOAT_EQ(labelled.button()->fontSize(), 20);
    EXPECT_EQ(labelled.button()->fontColor(), 0x336699u);
    EXPECT_TRUE(labelled.button()->fontBold());
    // The format asks for "right", yet the label stays centred; font, size, colour and bold are
    // the parts taken over.
    EXPECT_EQ(labelled.button()->textHAlign(), "center");  // the format's alignment is not used
}

TEST(UIButton, CircleHitShape) {
    core::ui::guiSystem::buttonColliders::CircleCollider circle(10);
    // 6 and 8 give a distance of exactly 10, the radius, so the rim counts as inside.
    EXPECT_TRUE(circle.hitTestPoint({6, 8}));   // on the rim
    EXPECT_FALSE(circle.hitTestPoint({8, 8}));  // 11.3 away
    // The base collider accepts no point, not even its own origin; a real shape has to override
    // the test.
    EXPECT_FALSE(core::ui::guiSystem::buttonColliders::BaseCollider().hitTestPoint({0, 0}));

    // A press that leaves the circle no longer triggers; one inside does.
    Pressable<UIButton> p;
    p.place(std::make_shared<UIButton>("round", p.rig.context, box(p.rig, 100, 50)));
    p.button->addCircleCollider(20);
    // Leaving the circle disables the button until the next press. An alpha of 1 keeps that from
    // showing as a fade.
    EXPECT_FLOAT_EQ(p.button->alphaWhenDisabled(), 1);
    // The circle sits at the middle of the button, half of 100, which is x 150 on the stage.
    EXPECT_FLOAT_EQ(p.button->customCollider()->x, 50);
    p.pressAndRelease(150, false);
    EXPECT_EQ(p.onButton, 1);
    p.touch(TouchPhase::Began, 150, 125);
    // 190 is 40 from the centre, twice the radius, but still 10 short of the right edge. The plain
    // button rule would let this press trigger, so only the circle can stop it.
    p.touch(TouchPhase::Moved, 190, 125);  // inside the button, outside the circle
    p.touch(TouchPhase::Ended, 190, 125);
    // Still the one trigger from the first press.
    EXPECT_EQ(p.onButton, 1);
    // 155 is 5 from the centre, well inside the circle of 20.
    p.pressAndRelease(155, true);  // the next press enables it again
    EXPECT_EQ(p.onButton, 2);
}

TEST(UICustomButton, DragBeyondTheEdge) {
    struct Case {
        const char* name;
        float releaseX;  // right edge at 200
        bool move;
        int triggered;
    };
    // The last case has no move before the release, so the distance must also be checked when the
    // touch ends, not only while it moves.
    const Case cases[] = {
        {"60 beyond after a move", 260, true, 0},
        {"40 beyond", 240, true, 1},
        {"60 beyond without a move between", 260, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pressable<UICustomButton> p;
        p.place(std::make_shared<UICustomButton>("custom", p.rig.context,
                                                 std::make_shared<platform::scene::Quad>(100, 50)));
        p.pressAndRelease(c.releaseX, c.move);
        EXPECT_EQ(p.onButton, c.triggered);
        // A press that triggers must reach the outer container too, and one given up must not
        // reach it.
        EXPECT_EQ(p.onOuter, c.triggered);
        // After the release the up look shows again (the ended touch no longer involves it).
        EXPECT_EQ(p.button->currentLook(), p.button->upState().get());
        EXPECT_FLOAT_EQ(p.button->contents()->scaleX(), 1);
    }
}

TEST(UICustomButton, LooksAndEnabling) {
    GuiRig rig;
    auto up = std::make_shared<platform::scene::Quad>(100, 50);
    auto pressed = std::make_shared<platform::scene::Quad>(100, 50);
    auto plain = std::make_shared<UICustomButton>("plain", rig.context, up);
    rig.stage->addChild(plain);
    rig.stage->handleTouch(TouchPhase::Began, 50, 25);
    // Without a pressed look: the up look at 0.9, centred.
    EXPECT_EQ(plain->currentLook(), up.get());
    EXPECT_FLOAT_EQ(plain->contents()->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(plain->contents()->x(), 5);
    EXPECT_FLOAT_EQ(plain->contents()->y(), 2.5f);
    rig.stage->handleTouch(TouchPhase::Ended, 50, 25);
    plain->setEnabled(false);
    EXPECT_FLOAT_EQ(plain->contents()->alpha(), 0.5f);
    // With no look given for the disabled state, the up look stays and only its alpha drops.
    EXPECT_EQ(plain->currentLook(), up.get());
    plain->setEnabled(true);
    EXPECT_FLOAT_EQ(plain->contents()->alpha(), 1);
    plain->removeFromParent(true);

    auto up2 = std::make_shared<platform::scene::Quad>(100, 50);
    // The pressed look is passed after an empty text; when there is one it is shown at full size
    // instead of the shrunken up look.
    auto withPressed = std::make_shared<UICustomButton>("pressed", rig.context, up2, "", pressed);
    rig.stage->addChild(withPressed);
    rig.stage->handleTouch(TouchPhase::Began, 50, 25);
    EXPECT_EQ(withPressed->currentLook(), pressed.get());
    EXPECT_FLOAT_EQ(withPressed->contents()->scaleX(), 1);
    rig.stage->handleTouch(TouchPhase::Ended, 50, 25);

    try {
        // The up look is the one part a button cannot do without, so null is refused in the
        // constructor.
        UICustomButton none("none", rig.context, nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Texture cannot be null");
    }
}

TEST(Controls, TextAndImage) {
    GuiRig rig;
    UIText text("score", UITextFormat(100, 20, "42"), rig.context);
    struct Case {
        const char* text;
        int value;
    };
    // Spaces around the number are accepted, but the rest must be a number as a whole: "12abc"
    // gives 0, not 12. Text that cannot be read and empty text both give 0, so the result does not
    // tell them apart from a real "0".
    for (const Case& c : {Case{"42", 42}, Case{"abc", 0}, Case{" 7 ", 7}, Case{"-3", -3}, Case{"", 0}, Case{"12abc", 0}}) {
        text.setText(c.text);
        EXPECT_EQ(text.intFormatText(), c.value) << c.text;
    }
    text.setIntFormatText(7);
    EXPECT_EQ(text.text(), "7");
    // The field is centred on the control's origin.
    EXPECT_FLOAT_EQ(text.textfield()->pivotX(), 50);
    EXPECT_FLOAT_EQ(text.textfield()->pivotY(), 10);
    // Carriage returns break lines as line feeds do.
    text.setText("a\rb\r\nc");
    // CR followed by LF counts as one break here, unlike in the bitmap font layout, where the pair
    // makes two.
    EXPECT_EQ(text.text(), "a\nb\nc");

    UIImage image("plate", rig.context, std::make_shared<platform::scene::Image>(rig.region("plate")));
    EXPECT_FALSE(image.enabled());  // false on a fresh image that shows its picture
    EXPECT_EQ(image.numChildren(), 1);
    // The flag already reads false, yet the call must still take the picture out; returning early
    // on an unchanged flag would leave it showing.
    image.setEnabled(false);
    EXPECT_EQ(image.numChildren(), 0);
    image.setEnabled(true);
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(image.numChildren(), 1);
    // The lookup finds child controls only: neither the control's own name nor the plain picture
    // inside it counts.
    EXPECT_EQ(image.getChildControl("plate"), nullptr);
}

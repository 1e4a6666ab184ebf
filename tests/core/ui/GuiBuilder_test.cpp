// Building controls from layout XML.
#include <gtest/gtest.h>

#include <numbers>

#include "GuiTestSupport.h"
#include "core/ui/guiSystem/UIButton.h"
#include "core/ui/guiSystem/UICustomButton.h"
#include "core/ui/guiSystem/UIImage.h"
#include "core/ui/guiSystem/UIText.h"
#include "platform/log/Log.h"

using namespace gui_test;
using namespace core::ui::guiSystem;

namespace {
// Attributes and inner elements are pasted in as they are, so the caller does the quoting. Without
// inner text the tag closes itself; with it, element("upState", "", x) gives "<upState >" + x +
// "</upState>", where the space before the bracket is legal XML.
std::string element(const std::string& kind, const std::string& attrs, const std::string& inner = "") {
    return "<" + kind + " " + attrs + (inner.empty() ? "/>" : ">" + inner + "</" + kind + ">");
}
// Attribute strings placed before this must end in a space. It is a plain char pointer, so a
// literal before it has to be wrapped in std::string: two pointers cannot be added.
const char* ONE = R"(scaleX="1" scaleY="1" rotation="0")";
}  // namespace

TEST(GuiBuilder, PositionsCutAtScaleOneOnly) {
    struct Case {
        const char* name;
        std::string xml;
        float scale;
        float x, y;
    };
    const std::string at = R"( x="85.7" y="-10.5" )";
    const Case cases[] = {
        {"image, scale 1: cut toward zero", element("uiElement", "name=\"e\" texture=\"star\"" + at + ONE), 1, 85, -10},
        {"image, scale 2: doubled, not cut", element("uiElement", "name=\"e\" texture=\"star\"" + at + ONE), 2, 171.4f,
         -21},
        {"button, scale 1", element("uiButton", "name=\"e\" upSprite=\"btn\" downSprite=\"btn_down\"" + at + ONE), 1,
         85, -10},
        {"button, scale 2: cut after scaling", element("uiButton", "name=\"e\" upSprite=\"btn\"" + at + ONE), 2, 171,
         -21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        auto built = rig.build(layout(c.xml), c.scale);
        // The test stops here when the control is missing, because the next lines dereference the
        // pointer.
        ASSERT_TRUE(built.count("e"));
        EXPECT_FLOAT_EQ(built["e"]->x(), c.x);
        EXPECT_FLOAT_EQ(built["e"]->y(), c.y);
    }
}

// What counts is whether the rotation attribute is there and what it holds. With rotation="0" the
// origin is the middle of the box, multiplied by the scale: (10 + 200 / 2) * 2 = 220. With no
// attribute, or with a real angle, x stays the corner, 10 * 2 = 20, and half the width goes into
// the pivot as -200 / 2 = -100, which the scale does not touch.
TEST(GuiBuilder, TextFieldOrigins) {
    struct Case {
        const char* name;
        std::string rotation;
        float scale;
        float x, pivotX, radians;
    };
    const Case cases[] = {
        {"rotation 0: the centre of the box, scale 1", R"(rotation="0")", 1, 110, 0, 0},
        {"rotation 0: the centre of the box, scale 2", R"(rotation="0")", 2, 220, 0, 0},
        {"no rotation: the corner, turned about it", "", 2, 20, -100, 0},
        {"rotation 90 degrees", R"(rotation="90")", 1, 10, -100, std::numbers::pi_v<float> / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        auto built = rig.build(layout(element("textField", R"(name="t" text="Hi" font="Arial" size="20" width="200" )"
                                                           R"(height="40" color="0xfcbd4a" align="center" x="10" y="5" )"
                                                           R"(scaleX="1" scaleY="1" )" +
                                                               c.rotation)),
                               c.scale);
        // The cast gives null both when nothing was built under the name and when the control is
        // of another type, so the one assertion below covers both.
        auto* text = dynamic_cast<UIText*>(built["t"].get());
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->x(), c.x);
        EXPECT_FLOAT_EQ(text->pivotX(), c.pivotX);
        EXPECT_NEAR(text->rotation(), c.radians, 1e-6);
        // Box and font size are not multiplied by the scale.
        EXPECT_FLOAT_EQ(text->textfield()->width(), 200);
        EXPECT_FLOAT_EQ(text->textfield()->fontSize(), 20);
        EXPECT_EQ(text->textfield()->color(), 0xfcbd4au);
        EXPECT_EQ(text->textfield()->hAlign(), "center");
    }
}

// The width is the region's width times the size of the scale, so mirroring leaves it positive.
// The strip region is 1 wide and has its scale multiplied by the resolution, 40 * 2 = 80. The wide
// region is 30 across and keeps 40 even at scale 2, which makes 30 * 40 = 1200. A missing scaleX
// counts as 0, so the width is 0 too.
TEST(GuiBuilder, ImageScalesMirroringAndStrips) {
    struct Case {
        const char* name;
        std::string region;
        std::string scales;
        float scale;
        float scaleX, width;
    };
    const Case cases[] = {
        {"mirrored both ways", "star", R"(scaleX="-1" scaleY="-1")", 1, -1, 10},
        {"a one-unit strip at scale 2 gets the resolution", "strip", R"(scaleX="40" scaleY="1")", 2, 80, 80},
        {"a one-unit strip at scale 1", "strip", R"(scaleX="40" scaleY="1")", 1, 40, 40},
        {"a wider region keeps its scale", "wide", R"(scaleX="40" scaleY="1")", 2, 40, 1200},
        {"a missing scale hides the image", "star", R"(scaleY="1")", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        auto built = rig.build(
            layout(element("uiElement", "name=\"e\" texture=\"" + c.region + "\" x=\"50\" y=\"50\" rotation=\"0\" " +
                                            c.scales)),
            c.scale);
        EXPECT_FLOAT_EQ(built["e"]->scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(built["e"]->width(), c.width);
    }
    // Mirrored (-1, -1) the picture lies up and to the left of the origin.
    GuiRig rig;
    auto built = rig.build(layout(element("uiElement", R"(name="e" texture="star" x="50" y="50" scaleX="-1" )"
                                                       R"(scaleY="-1" rotation="0")")));
    // The bounds are asked for in the parent's coordinates: the star is 10 x 10 and its origin is
    // at 50, so it runs from 40 to 50 on both axes.
    auto bounds = built["e"]->getBounds(built["e"]->parent());
    // The parentheses around the rectangle keep the commas in its braces from being taken as
    // separate macro arguments.
    EXPECT_EQ(bounds, (platform::scene::Rectangle{40, 40, 10, 10}));
}

// An element without a texture becomes a plain control that only groups others. Its position
// counts but the scale in the file does not: the child appears on the stage at 20 + 5 = 25,
// whereas a scale of 3 would have put it at 20 + 3 * 5 = 35.
TEST(GuiBuilder, UntexturedElementsKeepScaleOneAndHoldTheirChildren) {
    GuiRig rig;
    auto built = rig.build(layout(element("uiElement", R"(name="group" x="20" y="30" scaleX="3" scaleY="0.5" rotation="0")",
                                          element("uiElement", std::string(R"(name="inside" texture="star" x="5" y="6" )") + ONE))));
    auto group = built["group"];
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(dynamic_cast<UIImage*>(group.get()), nullptr);
    EXPECT_FLOAT_EQ(group->scaleX(), 1);
    EXPECT_FLOAT_EQ(group->scaleY(), 1);
    ASSERT_TRUE(built.count("inside"));
    EXPECT_EQ(built["inside"]->parent(), group.get());
    EXPECT_EQ(built["inside"]->getBounds(rig.stage.get()).x, 25);
}

TEST(GuiBuilder, ButtonsTexturesAndCustomLooks) {
    GuiRig rig;
    auto built = rig.build(layout(
        element("uiButton", std::string(R"(name="same" upSprite="btn" downSprite="btn" x="0" y="0" )") + ONE) +
        element("uiButton", std::string(R"(name="both" upSprite="btn" downSprite="btn_down" x="0" y="0" )") + ONE) +
        element("uiButton", std::string(R"(name="custom" upSprite="" text="" x="3" y="4" )") + ONE,
                element("upState", "", element("uiElement", std::string(R"(name="look" texture="plate" x="0" y="0" )") + ONE)) +
                    element("downState", "", element("uiElement", std::string(R"(name="lookDown" texture="star" x="0" y="0" )") + ONE)))));
    // Naming one region for both states counts as having no pressed picture. The button then keeps
    // the up region and shows the press by shrinking to 0.9.
    auto* same = dynamic_cast<UIButton*>(built["same"].get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->button()->downState(), same->upState());  // no pressed texture: it shrinks
    EXPECT_FLOAT_EQ(same->button()->scaleWhenDown(), 0.9f);
    auto* both = dynamic_cast<UIButton*>(built["both"].get());
    // Regions are compared by pointer, so the button has to hold the very object the texture
    // manager hands out for that name.
    EXPECT_EQ(both->button()->downState(), rig.region("btn_down"));
    EXPECT_EQ(both->button()->overState(), rig.region("btn_down"));  // no hoverSprite: the pressed one
    auto* custom = dynamic_cast<UICustomButton*>(built["custom"].get());
    ASSERT_NE(custom, nullptr);
    // The width is that of the 100 wide plate in upState; the star in downState is only 10 wide.
    EXPECT_FLOAT_EQ(custom->width(), 100);
    // The looks' contents stay out of the result.
    EXPECT_FALSE(built.count("look"));
    EXPECT_FALSE(built.count("lookDown"));
}

// buildUI adds to the dictionary it is given and returns that same object. Entries whose names the
// layout does not use survive, and a control with a known name replaces the old entry. An element
// of unknown kind is passed over together with everything inside it, so "deep" is neither listed
// nor added to the parent.
TEST(GuiBuilder, DictionaryAndDocumentOrder) {
    GuiRig rig;
    ControlDictionary dictionary;
    auto keep = std::make_shared<Control>("kept", rig.context);
    dictionary["kept"] = keep;
    dictionary["star"] = std::make_shared<Control>("old", rig.context);
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(GuiLayout::parse(layout(element("uiElement", std::string(R"(name="star" texture="star" x="0" y="0" )") + ONE) +
                                        element("uiElement", std::string(R"(name="star" texture="plate" x="0" y="0" )") + ONE) +
                                        element("unknown", R"(name="skipped")",
                                                element("uiElement", std::string(R"(name="deep" texture="star" x="0" y="0" )") + ONE))),
                                 "t.xml", doc, &error));
    platform::scene::Sprite parent;
    auto& result = rig.builder->buildUI(doc, parent, dictionary);
    EXPECT_EQ(&result, &dictionary);
    EXPECT_EQ(dictionary["kept"], keep);
    // Both "star" elements are built; the later one is in the dictionary and on top.
    EXPECT_EQ(parent.numChildren(), 2);
    EXPECT_EQ(dictionary["star"].get(), parent.getChildAt(1));
    EXPECT_FALSE(dictionary.count("deep"));
    // No layout: nothing is built.
    platform::scene::Sprite empty;
    // A default xml_node is pugixml's null node, which has no children to walk.
    EXPECT_TRUE(rig.builder->buildUI(pugi::xml_node(), empty).empty());
    EXPECT_EQ(empty.numChildren(), 0);
}

TEST(GuiBuilder, RotationIsReadInDegrees) {
    GuiRig rig;
    auto built = rig.build(layout(element("uiElement", R"(name="arrow" texture="star" x="0" y="0" scaleX="1" scaleY="1" rotation="89")")));
    // The control holds radians: 89 degrees is about 1.5533.
    EXPECT_NEAR(built["arrow"]->rotation(), 89 * std::numbers::pi / 180, 1e-6);
}

// One bad element costs only itself: it is left out and reported once, and building goes on with
// its neighbours. Text that does not give a finite number, such as "inf" or "1e400", is "not a
// number", while "5e9" reads well and is refused for its range. Zero is the lower limit that the
// box width of -20 breaks, and 0x1ffffff has more bits than a 24-bit colour holds.
TEST(GuiBuilder, ElementsThatCannotBeBuiltAreSkippedAndReported) {
    struct Case {
        const char* name;
        std::string bad;
        const char* report;
    };
    const Case cases[] = {
        {"a region in no atlas", element("uiElement", std::string(R"(name="bad" texture="nowhere" x="0" y="0" )") + ONE),
         "test.xml: uiElement \"bad\": region \"nowhere\" is in no loaded atlas"},
        {"a button region in no atlas", element("uiButton", std::string(R"(name="bad" upSprite="nowhere" x="0" y="0" )") + ONE),
         "test.xml: uiButton \"bad\": region \"nowhere\""},
        {"a button without upSprite", element("uiButton", std::string(R"(name="bad" x="0" y="0" )") + ONE),
         "uiButton \"bad\": no upSprite"},
        {"a word for a number", element("uiElement", R"(name="bad" texture="star" x="left" y="0" scaleX="1" scaleY="1")"),
         "x \"left\" is not a number"},
        {"infinity", element("uiElement", R"(name="bad" texture="star" x="inf" y="0" scaleX="1" scaleY="1")"),
         "is not a number"},
        {"a huge number", element("uiElement", R"(name="bad" texture="star" x="1e400" y="0" scaleX="1" scaleY="1")"),
         "is not a number"},
        {"a position out of range", element("uiElement", R"(name="bad" texture="star" x="5e9" y="0" scaleX="1" scaleY="1")"),
         "x \"5e9\" is out of range"},
        {"a text box out of range", element("textField", R"(name="bad" text="x" width="99999999" height="20" x="0" y="0" )" + std::string(ONE)),
         "width \"99999999\" is out of range"},
        {"a negative text box", element("textField", R"(name="bad" text="x" width="-20" height="20" x="0" y="0" )" + std::string(ONE)),
         "out of range"},
        {"a colour beyond 0xFFFFFF", element("textField", R"(name="bad" text="x" color="0x1ffffff" x="0" y="0" )" + std::string(ONE)),
         "color \"0x1ffffff\" is out of range"},
        {"a font size out of range", element("uiButton", R"(name="bad" upSprite="btn" size="1e5" x="0" y="0" )" + std::string(ONE)),
         "size \"1e5\" is out of range"},
        {"bad hex", element("uiElement", R"(name="bad" texture="star" x="0xZZ" y="0" scaleX="1" scaleY="1")"),
         "is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        std::vector<std::string> problems;
        // The capture has to exist before the build, or the message would be logged with nobody
        // collecting it.
        platform::log::Capture capture;
        // The good element is placed after the bad one, so finding it shows that the builder went
        // on past the failure.
        std::string good = element("uiElement", std::string(R"(name="good" texture="star" x="0" y="0" )") + ONE);
        auto built = rig.build(layout(c.bad + good), 1, &problems);
        EXPECT_FALSE(built.count("bad"));
        EXPECT_TRUE(built.count("good"));  // the rest is still built
        // This must be fatal, since problems[0] is read next. Each expected text is only a part of
        // the message, and the whole message must also have reached the log.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.report), std::string::npos) << problems[0];
        EXPECT_TRUE(capture.contains(problems[0]));
    }
}

TEST(GuiBuilder, LayoutFilesThatAreNotXml) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The binary case gives its length, 10, because a string made from the literal alone would end
    // before the two zero bytes.
    for (const Case& c : {Case{"plain text", "pause popup"}, Case{"truncated", "<ui><menu id=\"0\">"},
                          Case{"empty", ""}, Case{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)}}) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        std::string error;
        EXPECT_FALSE(GuiLayout::parse(c.text, "assets/config/gui/pause_popup.xml", doc, &error));
        // rfind with start position 0 can match only at the very beginning, so the message has to
        // open with the path that was passed in.
        EXPECT_EQ(error.rfind("assets/config/gui/pause_popup.xml: not XML", 0), 0u) << error;
    }
}

// The package's twelve GUI layouts on the generated atlases of both texture
// sets: they build without a problem, hold the controls the screens look up
// with their regions, and every control lies inside the layout's plate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/assets/textureManager/TextureManager.h"
#include "core/ui/guiSystem/GuiBuilder.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "core/ui/guiSystem/UIButton.h"
#include "core/ui/guiSystem/UIImage.h"
#include "core/ui/guiSystem/UIText.h"
#include "platform/scene/Sprite.h"
#include "support/PackageAtlases.h"

using namespace core::ui::guiSystem;
using platform::scene::Rectangle;

namespace {

// The name a screen looks up, and the regions the button must show when up and when pressed.
struct Button {
    std::string name, up, down;
};
// What one layout file is expected to hold. The plate is given by its region, not by the name of
// its control, and corners is false for a layout that has no corner ornaments.
struct LayoutCase {
    std::string file;
    std::string plate;
    std::vector<Button> buttons;
    std::vector<std::string> named;  // other names the screens or the file rely on
    std::set<std::pair<std::string, std::string>> overlapping;  // buttons meant to share a spot
    bool corners = true;
};

// The table is built on first use and shared by both sets. Its files have to match
// GuiLayout::PACKAGE_LAYOUTS exactly, so adding or dropping a layout there means changing a row
// here.
const std::vector<LayoutCase>& cases() {
    static const std::vector<LayoutCase> all = {
        {"pause_popup.xml",
         "back_small",
         {{"menuBtn", "menu", "menu_hover"},
          {"soundBtn", "sound", "sound_hover"},
          {"soundOffBtn", "sound_off", "sound_off_hover"},
          {"resumeBtn", "resume", "resume_hover"},
          {"vibrationBtn", "vibration", "vibration_hover"},
          {"vibrationOffBtn", "vibration_off", "vibration_off_hover"}},
         {},
         {{"soundBtn", "soundOffBtn"}, {"vibrationBtn", "vibrationOffBtn"}}},
        {"level_completed.xml",
         "back_large",
         {{"replayBtn", "button_orange", "orange_hover"},
          {"menuBtn", "button_purple", "purple_hover"},
          {"nextBtn", "greenbutton", "greenbutton_hover"}},
         {"mcStarDisable1", "mcStarDisable2", "mcStarDisable3", "mcStarEnabled1", "mcStarEnabled2", "mcStarEnabled3"},
         {}},
        {"level_failed.xml",
         "back_mid",
         {{"replayBtn", "button_orange", "orange_hover"}, {"menuBtn", "button_purple", "purple_hover"}},
         {},
         {}},
        {"goal.xml", "back_small", {}, {}, {}},
        {"get_lives_popup.xml", "back_mid", {{"closeBtn", "login_normal", "login_hover"}}, {}, {}},
        {"get_coins_popup.xml", "back_large", {{"closeBtn", "login_normal", "login_hover"}}, {}, {}},
        {"explain_gift_icon_popup.xml", "back_mid", {}, {"rateGameImage", "instance26", "adAvailableIcon"}, {}},
        {"buyCoinsControl.xml",
         "buy_coins_back",
         {{"buyButton", "add_currency_btn", "add_currency_btn_over"}},
         {"currencyIcon"},
         {},
         false},
        {"ad_popup.xml", "back_mid", {{"continueBtn", "login_normal", "login_hover"}}, {}, {}},
        {"ConnectionProposition.xml",
         "back_mid",
         {{"continueBtn", "login_normal", "login_hover"}, {"loginBtn", "login_normal", "login_hover"}},
         {},
         {}},
        {"rate_game_popup.xml",
         "back_mid",
         {{"rateGameBtn", "login_normal", "login_hover"}, {"closeBtn", "login_normal", "login_hover"}},
         {"rateGameImage"},
         {}},
        {"watch_ad_popup.xml",
         "back_mid",
         {{"continueBtn", "login_normal", "login_hover"},
          {"noBtn", "login_normal", "login_hover"},
          {"yesBtn", "login_normal", "login_hover"}},
         {},
         {}},
    };
    return all;
}

using AtlasRig = testsupport::PackageAtlases;

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, which GuiLayout::parse then refuses, so the failure shows up there.
std::string readPackageFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(ZINTARO_PACKAGE_DIR) / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The slack widens the outer rectangle on all four sides, and touching an edge counts as inside.
// With a slack of 0.01, a left edge at -0.005 still passes against an outer edge at 0.
bool inside(const Rectangle& inner, const Rectangle& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
           inner.bottom() <= outer.bottom() + slack;
}

// The comparisons are strict, so neighbours that only share an edge do not overlap: with one
// ending at 40 and the next starting at 40, 40 < 40 is false.
bool overlap(const Rectangle& a, const Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Looks at each layout twice: first at the raw XML, collecting names and regions, and then at the
// controls GuiBuilder makes of it, which are measured against the XML and the table. The set
// number picks the atlases and is also the scale, so distances grow with it. A fatal assertion
// returns from this function and leaves the remaining layouts unchecked.
void checkLayouts(int set) {
    std::set<std::string> shipped(GuiLayout::PACKAGE_LAYOUTS.begin(), GuiLayout::PACKAGE_LAYOUTS.end()), covered;
    for (const auto& c : cases()) covered.insert(c.file);
    // Comparing whole sets catches both a layout without a row and a row without a layout.
    EXPECT_EQ(covered, shipped);
    AtlasRig rig(set);
    ASSERT_TRUE(rig.loaded);
    auto& textures = *rig.module->textures();
    GuiBuilder builder(rig.context);
    const float r = float(set), slack = 0.01f * r;
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.file + " at set " + std::to_string(set));
        const std::string path = std::string(GuiLayout::GUI_PATH) + c.file;
        pugi::xml_document doc;
        std::string error;
        ASSERT_TRUE(GuiLayout::parse(readPackageFile(path), path, doc, &error)) << error;
        // Every element of the file, by name, with its region.
        std::map<std::string, std::string> regions;
        std::vector<std::string> corners;
        for (pugi::xpath_node n : doc.select_nodes("//uiElement|//uiButton|//textField")) {
            pugi::xml_node e = n.node();
            std::string name = e.attribute("name").value();
            // Names must be unique because the regions and the built controls are both keyed by
            // them, and a second element would replace the first.
            EXPECT_FALSE(regions.count(name)) << "two elements named " << name;
            // A text field has neither attribute; pugixml then gives an empty string, so its
            // region is empty.
            std::string region = e.attribute("texture") ? e.attribute("texture").value() : e.attribute("upSprite").value();
            regions[name] = region;
            if (region == "up_right_corner") corners.push_back(name);
            // Leaving one of these out changes the result without a report: an image with no
            // scaleX gets width 0, and a text field with no rotation is placed by its corner
            // instead of its centre.
            for (const char* a : {"x", "y", "scaleX", "scaleY", "rotation"})
                EXPECT_TRUE(e.attribute(a)) << name << " has no " << a;
            for (const char* a : {"texture", "upSprite", "downSprite"})
                if (e.attribute(a)) EXPECT_NE(textures.getTextureInAtlas(e.attribute(a).value()), nullptr)
                    << name << ": region " << e.attribute(a).value();
            // Without a hoverSprite a button uses its pressed region for hovering too.
            EXPECT_FALSE(e.attribute("hoverSprite")) << name;
        }
        auto container = std::make_shared<platform::scene::Sprite>();
        std::vector<std::string> problems;
        auto built = builder.buildUI(doc, *container, r, path, &problems);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // Equal counts mean that no element was dropped and no extra control was added, which the
        // lookups by name below depend on.
        ASSERT_EQ(built.size(), regions.size());

        // The plate.
        std::shared_ptr<Control> plate;
        for (auto& [name, region] : regions)
            if (region == c.plate) plate = built[name];
        ASSERT_NE(plate, nullptr);
        const Rectangle plateBounds = plate->getBounds(container.get());
        // The canvas is 480 x 740 at set one and 960 x 1480 at set two.
        EXPECT_TRUE(inside(plateBounds, {0, 0, 480 * r, 740 * r}, slack)) << "the plate is larger than the canvas";

        // The corner ornaments: on the plate's top right, and mirrored on its bottom left.
        if (c.corners) {
            // The count must be right before the two are indexed. The order in which they were
            // found matters as well: upright first, mirrored second.
            ASSERT_EQ(corners.size(), 2u);
            auto top = built[corners[0]], bottom = built[corners[1]];
            EXPECT_FLOAT_EQ(top->scaleX(), 1);
            EXPECT_FLOAT_EQ(bottom->scaleX(), -1);
            EXPECT_FLOAT_EQ(bottom->scaleY(), -1);
            Rectangle t = top->getBounds(container.get()), b = bottom->getBounds(container.get());
            // The ornaments may miss the plate's edge by up to 10 units at set one and 20 at set
            // two, far more than the slack allowed to other controls.
            EXPECT_NEAR(t.right(), plateBounds.right(), 10 * r);
            EXPECT_NEAR(t.y, plateBounds.y, 10 * r);
            EXPECT_NEAR(b.x, plateBounds.x, 10 * r);
            EXPECT_NEAR(b.bottom(), plateBounds.bottom(), 10 * r);
        } else {
            EXPECT_TRUE(corners.empty());
        }

        // The buttons the screens look up, with their regions.
        for (const auto& want : c.buttons) {
            SCOPED_TRACE(want.name);
            auto* button = dynamic_cast<UIButton*>(built[want.name].get());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->upState(), textures.getTextureInAtlas(want.up));
            EXPECT_EQ(button->button()->downState(), textures.getTextureInAtlas(want.down));
        }
        for (const auto& name : c.named) EXPECT_TRUE(built.count(name)) << name;

        // Every control inside the plate (the ornaments and the callout arrow stick out by design).
        for (auto& [name, control] : built) {
            const std::string& region = regions[name];
            if (control == plate || region == "up_right_corner" || region == "calloutArrow") continue;
            EXPECT_TRUE(inside(control->getBounds(container.get()), plateBounds, slack)) << name << " leaves the plate";
        }
        // No two buttons overlap, but the pairs meant to share a spot share it exactly.
        for (size_t i = 0; i < c.buttons.size(); ++i)
            for (size_t j = i + 1; j < c.buttons.size(); ++j) {
                const auto &a = c.buttons[i].name, &b = c.buttons[j].name;
                Rectangle ra = built[a]->getBounds(container.get()), rb = built[b]->getBounds(container.get());
                // The table lists each pair once, in one order, so both orders are tried. The two
                // switches of a pair must have equal rectangles, with no slack, so that swapping
                // them does not move the picture.
                if (c.overlapping.count({a, b}) || c.overlapping.count({b, a})) EXPECT_EQ(ra, rb) << a << " / " << b;
                else EXPECT_FALSE(overlap(ra, rb)) << a << " overlaps " << b;
            }
    }
}

}  // namespace

TEST(PackageLayouts, BuildOnTheGeneratedAtlasesAtSetOne) { checkLayouts(1); }

// Runs the same table at scale 2, where the slack is 0.02 and the positions have to fit the
// regions of the second set.
TEST(PackageLayouts, BuildOnTheGeneratedAtlasesAtSetTwo) { checkLayouts(2); }

TEST(PackageLayouts, WhatTheScreensRelyOn) {
    AtlasRig rig(1);
    ASSERT_TRUE(rig.loaded);
    GuiBuilder builder(rig.context);
    // Returns the container along with the controls, because the checks below measure and order
    // the controls relative to it. Failures in here are not fatal, as ASSERT cannot be used in a
    // function that returns a value.
    auto build = [&](const std::string& file) {
        pugi::xml_document doc;
        std::string error, path = std::string(GuiLayout::GUI_PATH) + file;
        EXPECT_TRUE(GuiLayout::parse(readPackageFile(path), path, doc, &error)) << error;
        auto container = std::make_shared<platform::scene::Sprite>();
        auto built = builder.buildUI(doc, *container, 1, path);
        return std::make_pair(container, built);
    };
    // Filled stars lie over the empty ones, on the same spot.
    auto [stars, s] = build("level_completed.xml");
    for (int i = 1; i <= 3; ++i) {
        auto empty = s["mcStarDisable" + std::to_string(i)], full = s["mcStarEnabled" + std::to_string(i)];
        EXPECT_EQ(empty->getBounds(stars.get()), full->getBounds(stars.get()));
        // A higher child index is drawn later, so the filled star covers the empty one when both
        // are visible.
        EXPECT_GT(stars->getChildIndex(full.get()), stars->getChildIndex(empty.get()));
    }
    // The vibration switch is half size.
    auto [pause, p] = build("pause_popup.xml");
    EXPECT_FLOAT_EQ(p["vibrationBtn"]->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(p["vibrationOffBtn"]->scaleY(), 0.5f);
    // The gift popup's texts break their lines with carriage returns; its arrow turns 89 degrees.
    auto [gift, g] = build("explain_gift_icon_popup.xml");
    // Despite its name this control is a text field, and the cast proves it.
    auto* first = dynamic_cast<UIText*>(g["rateGameImage"].get());
    ASSERT_NE(first, nullptr);
    // The carriage return at the end has to survive parsing as well as the one between the lines.
    EXPECT_EQ(first->textFormat().text, "This gift icon\rmeans free coins!\r");
    EXPECT_EQ(first->textFormat().fontName, "Berlin Sans FB Demi Bold");
    EXPECT_FLOAT_EQ(first->textFormat().fontSize, 32);
    EXPECT_EQ(dynamic_cast<UIText*>(g["instance26"].get())->textFormat().text, "(Coins = extra moves!)\r");
    // Here calloutArrow is the name of the control, while checkLayouts compares the same word with
    // a region.
    EXPECT_NEAR(g["calloutArrow"]->rotation(), 89 * 3.14159265 / 180, 1e-5);
    // The level-failed buttons are enlarged about 1.24 times.
    auto [failed, f] = build("level_failed.xml");
    // EXPECT_FLOAT_EQ allows a difference of only four units in the last place, so the scale must
    // be 1.24 as a float and not merely close to it.
    EXPECT_FLOAT_EQ(f["menuBtn"]->scaleX(), 1.24f);
    // The rate-game text as the file gives it.
    auto [rate, t] = build("rate_game_popup.xml");
    auto* question = dynamic_cast<UIText*>(t["rateGameImage"].get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->textFormat().text, "Rate the game?!?!?");
    EXPECT_EQ(question->textFormat().color, 0xfcbd4au);
    EXPECT_EQ(question->textFormat().align, "center");
}

/*
 * Checks text from the font name to the drawn quad. Font names resolve to bundled files, UTF-8 is
 * decoded, and the rasterizer breaks lines, picks a size and paints a bitmap. TextField wraps this
 * in a display object whose width and height describe a box, and the renderer turns the result
 * into one textured quad. Since line breaks and sizes depend on the fonts, most checks compare two
 * drawings or allow a small tolerance.
 */
#include "platform/scene/TextField.h"

#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "platform/scene/FontRegistry.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextRasterizer.h"

namespace platform::scene {
namespace {

TEST(FontRegistry, SystemFontNamesMapToBundledFonts) {
    EXPECT_EQ(FontRegistry::pathFor("Berlin Sans FB Demi Bold", false), FontRegistry::COMFORTAA_BOLD);
    // The name already says bold, so the flag makes no difference here, unlike for the names in
    // the loop below.
    EXPECT_EQ(FontRegistry::pathFor("Berlin Sans FB Demi Bold", true), FontRegistry::COMFORTAA_BOLD);
    for (const char* name : {"Arial", "Verdana", "Helvetica"}) {
        EXPECT_EQ(FontRegistry::pathFor(name, false), FontRegistry::DEJAVU_SANS);
        EXPECT_EQ(FontRegistry::pathFor(name, true), FontRegistry::DEJAVU_SANS_BOLD);
    }
    // A name that is not known falls back to the plain font and is no error.
    EXPECT_EQ(FontRegistry::pathFor("Comic Sans", false), FontRegistry::DEJAVU_SANS);
}

TEST(TextRasterizer, DecodesUtf8AndReplacesBrokenBytes) {
    // The input mixes sequences of one, two and three bytes, and each must become a single
    // character.
    EXPECT_EQ(TextRasterizer::decodeUtf8("a\xC3\xA9\xE2\x88\x9E"), std::u32string(U"a\u00E9\u221E"));
    // 0xC3 announces a second byte that never comes, so it is replaced by U+FFFD and the x before
    // it is kept.
    EXPECT_EQ(TextRasterizer::decodeUtf8("x\xC3"), std::u32string(U"x\uFFFD"));
}

// The ink of a drawing: the sum of its coverage.
double inkOf(const texture::BitmapData& b) {
    double sum = 0;
    // The top byte of a pixel is its alpha, which holds the coverage whatever the colour of the
    // text is.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) sum += double(b.getPixel32(x, y) >> 24);
    return sum;
}

// Puts the lines back together with one space between them. The result equals the source text only
// if the breaks fell at spaces: a word cut in two would gain a space in the middle.
std::u32string joined(const std::vector<std::u32string>& lines) {
    std::u32string s;
    for (const auto& l : lines) s += (s.empty() ? U"" : U" ") + l;
    return s;
}

// Auto-scale shrinks the text until every word fits whole on its line and its
// ink (accents above capitals included) lies inside the box; only at the
// smallest size may a word break.
TEST(TextRasterizer, AutoScaleKeepsWordsWholeAndInkInsideTheBox) {
    struct Case {
        const char* name;
        std::string text, font;
        int boxWidth, boxHeight;
        float sizePx;
        std::string_view vAlign;
        std::vector<std::u32string> lines;  // empty: the words of the text, wrapped at spaces
        bool smallest;                      // ends at the smallest size
    };
    const std::string comfortaa(FontRegistry::COMFORTAA_BOLD), dejavu(FontRegistry::DEJAVU_SANS);
    const Case cases[] = {
        {"one long word", "Congratulations", comfortaa, 100, 60, 30, "center", {U"Congratulations"}, false},
        {"an accented word", "F\u00E9licitations", comfortaa, 100, 60, 30, "center", {U"F\u00E9licitations"}, false},
        {"a label", "Personnalisation", dejavu, 80, 30, 12, "center", {U"Personnalisation"}, false},
        {"several words", "Congratulations! You unlocked fancy new levels!", comfortaa, 120, 30, 24, "center", {}, false},
        {"accented capitals", "\u00C9\u00C2\u00C5 \u00C7", comfortaa, 100, 24, 30, "center", {U"\u00C9\u00C2\u00C5 \u00C7"}, false},
        {"accented capitals on top", "\u00C9\u00C2\u00C5 \u00C7", comfortaa, 100, 24, 30, "top", {U"\u00C9\u00C2\u00C5 \u00C7"}, false},
        {"accented capitals below", "\u00C9\u00C2\u00C5 \u00C7", comfortaa, 100, 24, 30, "bottom", {U"\u00C9\u00C2\u00C5 \u00C7"}, false},
        {"a word too long at any size", "Supercalifragilisticexpialidocious", dejavu, 20, 60, 12, "center", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRasterizer::Request r;
        r.text = TextRasterizer::decodeUtf8(c.text);
        r.fontPath = c.font;
        r.sizePx = c.sizePx;
        r.boxWidth = c.boxWidth;
        r.boxHeight = c.boxHeight;
        r.vAlign = c.vAlign;
        r.autoScale = true;
        auto fitted = TextRasterizer::draw(r);
        // Each case asks for a size that is too large for its box, so keeping the size would mean
        // that no fitting took place.
        EXPECT_LT(fitted.usedSizePx, c.sizePx);
        if (c.smallest) {
            EXPECT_GT(fitted.lines.size(), 1u);  // broken, as nothing else fits
            continue;
        }
        // Cases with several words leave the list empty, because where the text wraps depends on
        // the size that was found.
        if (!c.lines.empty()) {
            EXPECT_EQ(fitted.lines, c.lines);
        }
        EXPECT_EQ(joined(fitted.lines), r.text);  // broken only at spaces
        EXPECT_GE(fitted.textBounds.y, 0);
        EXPECT_LE(fitted.textBounds.bottom(), float(c.boxHeight));
        // Nothing is cut: the same text at the same size in a tall box has the same ink.
        TextRasterizer::Request roomy = r;
        // Same text, width and size, but a box eight times as high, so nothing can be lost at the
        // top or bottom. A cut accent would show up as missing ink beyond the one percent allowed
        // below.
        roomy.autoScale = false;
        roomy.sizePx = fitted.usedSizePx;
        roomy.boxHeight = 8 * c.boxHeight;
        roomy.vAlign = "center";
        auto free = TextRasterizer::draw(roomy);
        EXPECT_EQ(free.lines, fitted.lines);
        EXPECT_NEAR(inkOf(fitted.bitmap), inkOf(free.bitmap), 0.01 * inkOf(free.bitmap));
    }
    // Without auto-scale the size stays and a long word still breaks to stay in the box.
    TextRasterizer::Request r;
    r.text = U"Congratulations";
    r.fontPath = comfortaa;
    r.sizePx = 30;
    r.boxWidth = 100;
    r.boxHeight = 60;
    auto kept = TextRasterizer::draw(r);
    EXPECT_EQ(kept.usedSizePx, 30);
    EXPECT_GT(kept.lines.size(), 1u);
}

// Gives every test its own headless renderer. Members are built before the test body runs, so the
// renderer is already there when a test creates its fields, and it outlives them.
class TextFields : public ::testing::Test {
protected:
    std::unique_ptr<render::Renderer> renderer = render::Renderer::createHeadless();
};

TEST_F(TextFields, AlignmentPlacesTheTextInItsBox) {
    TextField field(200, 100, "Play", "Verdana", 20);
    field.setHAlign("left");
    field.setVAlign("top");
    // The bounds are asked for in the field's own space, so they can be compared directly with the
    // box from (0, 0) to (200, 100).
    Rectangle r = field.getTextBounds(&field);
    EXPECT_NEAR(r.x, 0, 0.01);
    EXPECT_NEAR(r.y, 0, 0.01);
    EXPECT_GT(r.width, 20);
    EXPECT_LT(r.width, 100);
    field.setHAlign("right");
    field.setVAlign("bottom");
    r = field.getTextBounds(&field);
    // Right and bottom alignment are judged by the far edges, as the width and height of the text
    // depend on the font.
    EXPECT_NEAR(r.right(), 200, 1);
    EXPECT_NEAR(r.bottom(), 100, 1);
    field.setHAlign("center");
    field.setVAlign("center");
    r = field.getTextBounds(&field);
    EXPECT_NEAR(r.x + r.width / 2, 100, 1);
    EXPECT_NEAR(r.y + r.height / 2, 50, 1);
}

TEST_F(TextFields, LongTextWrapsAndAutoScaleShrinksItToFit) {
    TextField field(120, 30, "Congratulations! You unlocked fancy new levels!", "Berlin Sans FB Demi Bold", 24);
    Rectangle wrapped = field.getTextBounds(&field);
    EXPECT_GT(wrapped.height, 30);  // several lines, taller than the box
    EXPECT_FLOAT_EQ(field.drawnFontSize(), 24);
    // The text has been measured once already, so this also shows that a changed setting leads to
    // a new layout.
    field.setAutoScale(true);
    Rectangle fitted = field.getTextBounds(&field);
    EXPECT_LT(field.drawnFontSize(), 24);
    EXPECT_LE(fitted.height, 30.5);
    EXPECT_LE(fitted.width, 120.5);
    // Line breaks in the text start new lines.
    TextField lines(300, 200, "Level\nComplete!", "Verdana", 20);
    TextField one(300, 200, "Level", "Verdana", 20);
    // The two words differ in shape, so equal line heights, and not the ink of the letters, must
    // decide the height.
    EXPECT_NEAR(lines.getTextBounds(&lines).height, 2 * one.getTextBounds(&one).height, 1);
}

TEST_F(TextFields, WidthAndHeightSetTheBoxNotTheScale) {
    TextField field(100, 40, "x");
    field.setWidth(150);
    field.setHeight(60);
    // On a plain quad the same call would give a scale of 150 / 100 = 1.5. Here the box grows and
    // the letters are not stretched.
    EXPECT_FLOAT_EQ(field.scaleX(), 1);
    EXPECT_FLOAT_EQ(field.width(), 150);
    EXPECT_FLOAT_EQ(field.getBounds(&field).height, 60);
    // The point (140, 50) is outside the first box of 100 by 40 and inside the new one of 150 by
    // 60.
    EXPECT_EQ(field.hitTest({140, 50}, true), &field);
}

TEST_F(TextFields, DrawsAsOneTexturedQuadAndSurvivesAContextLoss) {
    Stage stage(100, 100);
    auto field = std::make_shared<TextField>(100, 30, "\u221E", "Berlin Sans FB Demi Bold", 20, 0xFFFFFF);
    stage.addChild(field);
    renderer->renderStage(stage);
    EXPECT_EQ(renderer->frameStats().quads, 1);
    EXPECT_EQ(renderer->frameStats().textureUploads, 1);
    renderer->renderStage(stage);
    EXPECT_EQ(renderer->frameStats().textureUploads, 0);  // drawn once, reused
    // The textures are gone after this, so the field must supply its drawing again for the next
    // frame to show a quad.
    renderer->simulateContextLoss(&stage);
    renderer->renderStage(stage);
    EXPECT_EQ(renderer->frameStats().quads, 1);
    // An empty text has nothing to draw, so the field adds no quad at all, not even a transparent
    // one.
    field->setText("");
    renderer->renderStage(stage);
    EXPECT_EQ(renderer->frameStats().quads, 0);
}

}  // namespace
}  // namespace platform::scene

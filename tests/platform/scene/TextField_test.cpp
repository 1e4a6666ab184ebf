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
    EXPECT_EQ(FontRegistry::pathFor("Berlin Sans FB Demi Bold", true), FontRegistry::COMFORTAA_BOLD);
    for (const char* name : {"Arial", "Verdana", "Helvetica"}) {
        EXPECT_EQ(FontRegistry::pathFor(name, false), FontRegistry::DEJAVU_SANS);
        EXPECT_EQ(FontRegistry::pathFor(name, true), FontRegistry::DEJAVU_SANS_BOLD);
    }
    EXPECT_EQ(FontRegistry::pathFor("Comic Sans", false), FontRegistry::DEJAVU_SANS);
}

TEST(TextRasterizer, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(TextRasterizer::decodeUtf8("a\xC3\xA9\xE2\x88\x9E"), std::u32string(U"a\u00E9\u221E"));
    EXPECT_EQ(TextRasterizer::decodeUtf8("x\xC3"), std::u32string(U"x\uFFFD"));
}

class TextFields : public ::testing::Test {
protected:
    std::unique_ptr<render::Renderer> renderer = render::Renderer::createHeadless();
};

TEST_F(TextFields, AlignmentPlacesTheTextInItsBox) {
    TextField field(200, 100, "Play", "Verdana", 20);
    field.setHAlign("left");
    field.setVAlign("top");
    Rectangle r = field.getTextBounds(&field);
    EXPECT_NEAR(r.x, 0, 0.01);
    EXPECT_NEAR(r.y, 0, 0.01);
    EXPECT_GT(r.width, 20);
    EXPECT_LT(r.width, 100);
    field.setHAlign("right");
    field.setVAlign("bottom");
    r = field.getTextBounds(&field);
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
    field.setAutoScale(true);
    Rectangle fitted = field.getTextBounds(&field);
    EXPECT_LT(field.drawnFontSize(), 24);
    EXPECT_LE(fitted.height, 30.5);
    EXPECT_LE(fitted.width, 120.5);
    // Line breaks in the text start new lines.
    TextField lines(300, 200, "Level\nComplete!", "Verdana", 20);
    TextField one(300, 200, "Level", "Verdana", 20);
    EXPECT_NEAR(lines.getTextBounds(&lines).height, 2 * one.getTextBounds(&one).height, 1);
}

TEST_F(TextFields, WidthAndHeightSetTheBoxNotTheScale) {
    TextField field(100, 40, "x");
    field.setWidth(150);
    field.setHeight(60);
    EXPECT_FLOAT_EQ(field.scaleX(), 1);
    EXPECT_FLOAT_EQ(field.width(), 150);
    EXPECT_FLOAT_EQ(field.getBounds(&field).height, 60);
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
    renderer->simulateContextLoss(&stage);
    renderer->renderStage(stage);
    EXPECT_EQ(renderer->frameStats().quads, 1);
    field->setText("");
    renderer->renderStage(stage);
    EXPECT_EQ(renderer->frameStats().quads, 0);
}

}  // namespace
}  // namespace platform::scene

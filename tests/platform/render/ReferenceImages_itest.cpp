#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>

#include "TestScenes.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "platform/texture/ConcreteTexture.h"

namespace platform::render {
namespace {

using scene::Image;
using scene::Sprite;
constexpr float PI = std::numbers::pi_v<float>;
constexpr int SIZE = 64;
constexpr int TOLERANCE = 8;  // per channel

// A hidden window of that size on the SDL offscreen driver (null with `error` set).
std::unique_ptr<runtime::GLWindow> openHiddenWindow(int width, int height, std::string& error) {
    runtime::GLWindow::Config config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.resizable = false;
    config.vsync = false;
    return runtime::GLWindow::open(config, &error);
}

// Renders on a real GL context (the SDL offscreen driver on Mesa without a
// display) and compares with the committed reference image. With
// ZINTARO_WRITE_REFERENCES=1 the references are written instead.
class ReferenceImages : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = openHiddenWindow(SIZE, SIZE, error);
        ASSERT_NE(window, nullptr) << error;
        renderer = Renderer::createGL();
        stage = std::make_unique<scene::Stage>(float(SIZE), float(SIZE), 0x202020);
        stage->setViewPort(SIZE, SIZE);
        atlas = testscenes::makeAtlas();
    }
    void TearDown() override {
        stage.reset();
        atlas.reset();
        renderer.reset();
        window.reset();
    }
    std::shared_ptr<Image> image(const char* name, float x, float y) {
        auto img = std::make_shared<Image>(atlas->getTexture(name));
        img->setPosition(x, y);
        return img;
    }
    void addAtlasScene() {
    stage->addChild(image("red", 4, 4));
    stage->addChild(image("green", 24, 4));
    stage->addChild(image("blue", 44, 4));
    stage->addChild(image("gradient", 4, 24));
    stage->addChild(image("arrow", 24, 24));
    auto big = image("gradient", 4, 44);
    big->setWidth(56);  // stretched, bilinear
    big->setHeight(16);
    stage->addChild(big);
    }
    void compare(const std::string& name) {
        renderer->renderStage(*stage);
        auto shot = renderer->screenshot();
        ASSERT_EQ(shot.width(), SIZE);
        std::string ref = std::string(ZINTARO_TESTS_DIR) + "/platform/render/reference/" + name + ".png", error;
        if (const char* w = std::getenv("ZINTARO_WRITE_REFERENCES"); w && std::string(w) == "1") {
            std::filesystem::create_directories(std::filesystem::path(ref).parent_path());
            ASSERT_TRUE(shot.savePng(ref, &error)) << error;
            return;
        }
        auto expected = texture::BitmapData::loadPng(ref, &error);
        ASSERT_TRUE(expected) << error;
        ASSERT_EQ(expected->width(), shot.width());
        ASSERT_EQ(expected->height(), shot.height());
        int worst = 0, wx = 0, wy = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                uint32_t a = shot.getPixel32(x, y), b = expected->getPixel32(x, y);
                for (int s = 0; s < 32; s += 8) {
                    int d = std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
                    if (d > worst) worst = d, wx = x, wy = y;
                }
            }
        if (worst > TOLERANCE) {
            std::string actual = std::string(ZINTARO_BINARY_DIR) + "/" + name + "-actual.png";
            shot.savePng(actual, &error);
            FAIL() << name << ": a channel differs by " << worst << " at (" << wx << ", " << wy << "); see " << actual;
        }
    }

    std::unique_ptr<runtime::GLWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<scene::Stage> stage;
    std::unique_ptr<texture::TextureAtlas> atlas;
};

TEST_F(ReferenceImages, AtlasImages) {
    addAtlasScene();
    compare("atlas");
}

TEST_F(ReferenceImages, RotatedAndMirroredImages) {
    auto turned = image("arrow", 32, 18);
    turned->alignPivotToCentre();
    turned->setRotation(PI / 4);
    stage->addChild(turned);
    auto mirrored = image("arrow", 40, 30);  // scaleX -1 mirrors about the pivot at its left edge
    mirrored->setScaleX(-1);
    stage->addChild(mirrored);
    auto flipped = image("arrow", 62, 62);
    flipped->setScaleY(-1);
    flipped->setScaleX(-1);
    stage->addChild(flipped);
    compare("rotated-mirrored");
}

TEST_F(ReferenceImages, AdditiveImage) {
    auto blue = image("blue", 8, 8);
    blue->setScale(2.5f);
    stage->addChild(blue);
    auto red = image("red", 24, 24);
    red->setScale(2.5f);
    red->setBlendMode(BlendMode::Add);
    stage->addChild(red);
    auto faint = image("green", 4, 40);
    faint->setBlendMode(BlendMode::Add);
    faint->setAlpha(0.5f);
    stage->addChild(faint);
    compare("additive");
}

TEST_F(ReferenceImages, ClippedContainer) {
    auto box = std::make_shared<Sprite>();
    box->setPosition(8, 8);
    box->setClipRect(scene::Rectangle{0, 0, 40, 24});
    auto back = image("gradient", -10, -10);
    back->setScale(4);
    box->addChild(back);
    auto inner = std::make_shared<Sprite>();
    inner->setPosition(30, 20);
    inner->setRotation(0.3f);
    inner->addChild(image("red", 0, 0));
    box->addChild(inner);
    stage->addChild(box);
    auto outside = image("green", 40, 40);  // not clipped
    stage->addChild(outside);
    compare("clipped");
}

TEST_F(ReferenceImages, TintedQuadAndImage) {
    auto quad = std::make_shared<scene::Quad>(40, 24, 0xFFFFFF);
    quad->setPosition(4, 4);
    quad->setVertexColor(0, 0xFF0000);
    quad->setVertexColor(1, 0x00FF00);
    quad->setVertexColor(2, 0x0000FF);
    quad->setVertexAlpha(3, 0.25f);
    stage->addChild(quad);
    auto plain = std::make_shared<scene::Quad>(20, 20, 0xFF8000);
    plain->setPosition(40, 36);
    plain->setAlpha(0.6f);
    stage->addChild(plain);
    auto tinted = image("gradient", 8, 36);
    tinted->setColor(0x80FF80);
    tinted->setScale(1.5f);
    stage->addChild(tinted);
    compare("tinted");
}

TEST_F(ReferenceImages, CustomMeshBetweenBatchedImages) {
    stage->addChild(image("blue", 4, 4));
    auto tri = std::make_shared<testscenes::Triangle>(40, 1.0f, 0.8f, 0.1f);
    tri->setPosition(12, 12);
    tri->setAlpha(0.8f);
    stage->addChild(tri);
    stage->addChild(image("red", 40, 40));
    compare("mesh");
    EXPECT_EQ(renderer->frameStats().drawCalls, 3);
}

TEST_F(ReferenceImages, TextFields) {
    auto title = std::make_shared<scene::TextField>(64, 24, "Play", "Berlin Sans FB Demi Bold", 18, 0xFFE040);
    stage->addChild(title);
    auto label = std::make_shared<scene::TextField>(60, 20, "MOVES 25", "Verdana", 9, 0xFFFFFF, true);
    label->setPosition(2, 24);
    label->setHAlign("left");
    stage->addChild(label);
    auto fitted = std::make_shared<scene::TextField>(60, 16, "Shuffling...", "Arial", 30, 0x80C0FF);
    fitted->setPosition(2, 44);
    fitted->setAutoScale(true);
    stage->addChild(fitted);
    compare("text");
}

TEST_F(ReferenceImages, AContextLossRestoresEveryTexture) {
    addAtlasScene();
    renderer->renderStage(*stage);
    renderer->simulateContextLoss(stage.get());
    compare("atlas");
}

// White ink on black inside a rectangle of the screen (pixels): its sum and the
// box around the pixels it covers.
struct Ink {
    double sum = 0;
    int left = -1, top = -1, right = -1, bottom = -1;
};

Ink inkIn(const texture::BitmapData& shot, int x0, int y0, int w, int h) {
    Ink ink;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            int v = int((shot.getPixel32(x, y) >> 16) & 0xFF);
            ink.sum += v;
            if (v < 64) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (ink.top < 0) ink.top = y;
            ink.right = std::max(ink.right, x);
            ink.bottom = y;
        }
    return ink;
}

// Auto-scaled text as the player sees it, at both texture-set scales: a long
// word stays whole on one line and accented capitals keep all their ink; the
// pixels are those of the same text at the same size in a roomy box.
TEST(TextOnGL, AutoScaledTextKeepsWordsWholeAndAccentsUncut) {
    struct Case {
        const char* name;
        std::string text, font;
        float width, height, size;
        bool buttonLabel;  // the label of a button of that size
    };
    const Case cases[] = {
        {"Congratulations", "Congratulations", "Berlin Sans FB Demi Bold", 100, 60, 30, false},
        {"Felicitations", "F\u00E9licitations", "Berlin Sans FB Demi Bold", 100, 60, 30, false},
        {"Personnalisation on a button", "Personnalisation", "Verdana", 80, 30, 12, true},
        {"accented capitals", "\u00C9\u00C2\u00C5 \u00C7", "Berlin Sans FB Demi Bold", 100, 24, 30, false},
    };
    constexpr int W = 480, H = 320;
    std::string error;
    auto window = openHiddenWindow(W, H, error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = Renderer::createGL();
    for (int scale : {1, 2})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            scene::Stage stage(float(W / scale), float(H / scale), 0x000000);
            stage.setViewPort(W, H);
            scene::TextField* fitted = nullptr;
            if (c.buttonLabel) {
                auto up = texture::ConcreteTexture::fromColor(c.width, c.height, 0xFF000000, float(scale));
                auto button = std::make_shared<scene::Button>(up, c.text);
                button->setPosition(10, 10);
                stage.addChild(button);
                fitted = button->label();
                fitted->setColor(0xFFFFFF);
            } else {
                auto field = std::make_shared<scene::TextField>(c.width, c.height, c.text, c.font, c.size, 0xFFFFFF);
                field->setAutoScale(true);
                field->setPosition(10, 10);
                stage.addChild(field);
                fitted = field.get();
            }
            ASSERT_NE(fitted, nullptr);
            float drawn = fitted->drawnFontSize();
            EXPECT_LT(drawn, c.size);
            // Below it, room for the text on one line.
            auto roomy = std::make_shared<scene::TextField>(220, 75, c.text, fitted->fontName(), drawn, 0xFFFFFF);
            roomy->setPosition(10, 80);
            stage.addChild(roomy);
            renderer->renderStage(stage);
            auto shot = renderer->screenshot();
            ASSERT_EQ(shot.width(), W);
            int s = scale;
            Ink a = inkIn(shot, 10 * s, 10 * s, int(c.width) * s, int(c.height) * s);
            Ink b = inkIn(shot, 10 * s, 80 * s, 220 * s, 75 * s);
            ASSERT_GT(b.sum, 0);
            EXPECT_NEAR(a.sum, b.sum, 0.02 * b.sum);
            EXPECT_NEAR(a.right - a.left, b.right - b.left, 1);  // one line, as wide
            EXPECT_NEAR(a.bottom - a.top, b.bottom - b.top, 1);  // and as tall
            EXPECT_GT(a.top, 10 * s);                             // not pressed against the edge
        }
}

}  // namespace
}  // namespace platform::render

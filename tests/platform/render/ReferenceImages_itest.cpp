#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>

#include "TestScenes.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"

namespace platform::render {
namespace {

using scene::Image;
using scene::Sprite;
constexpr float PI = std::numbers::pi_v<float>;
constexpr int SIZE = 64;
constexpr int TOLERANCE = 8;  // per channel

// Renders on a real GL context (the SDL offscreen driver on Mesa without a
// display) and compares with the committed reference image. With
// ZINTARO_WRITE_REFERENCES=1 the references are written instead.
class ReferenceImages : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::GLWindow::Config config;
        config.width = SIZE;
        config.height = SIZE;
        config.hidden = true;
        config.resizable = false;
        config.vsync = false;
        std::string error;
        window = runtime::GLWindow::open(config, &error);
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

}  // namespace
}  // namespace platform::render

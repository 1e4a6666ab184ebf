// The colour helpers on a real GL context (the SDL offscreen driver on Mesa):
// the pixels read back are grey, or the named colour's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "zintaro/utils/GameUtility.h"

using zintaro::utils::GameUtility;

namespace {

constexpr int SIZE = 32;

// The parts are signed ints, so differences taken by EXPECT_NEAR can go below zero.
struct Channels {
    int r, g, b;
};
// The alpha byte is dropped, so 0xFF8000 and 0xFFFF8000 give the same channels.
Channels channels(uint32_t argb) { return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)}; }

// gtest builds a new fixture for each test, so each one starts with its own window, renderer and
// empty stage.
class GameUtilityColours : public ::testing::Test {
protected:
    void SetUp() override {
        platform::runtime::GLWindow::Config config;
        config.width = config.height = SIZE;
        config.hidden = true;
        config.resizable = false;
        config.vsync = false;
        std::string error;
        // If no window opens, the ASSERT leaves SetUp and gtest skips the test body. TearDown
        // still runs, and resetting the empty pointers does nothing.
        window = platform::runtime::GLWindow::open(config, &error);
        ASSERT_NE(window, nullptr) << error;
        // GL calls need a current context, so the renderer comes after the window.
        renderer = platform::render::Renderer::createGL();
        stage = std::make_unique<platform::scene::Stage>(float(SIZE), float(SIZE), 0x000000);
        // Stage and viewport are both SIZE wide and high: one stage unit is one pixel, and the
        // tests can read back at stage positions.
        stage->setViewPort(SIZE, SIZE);
    }
    void TearDown() override {
        // What was built last goes first, so the window with its context outlives the renderer.
        stage.reset();
        renderer.reset();
        window.reset();
    }
    // A 16 x 16 image of one colour at (x, y), on the stage.
    std::shared_ptr<platform::scene::Image> square(uint32_t argb, float x, float y) {
        auto img = std::make_shared<platform::scene::Image>(
            platform::texture::ConcreteTexture::fromBitmapData(platform::texture::BitmapData(16, 16, argb)));
        img->setPosition(x, y);
        stage->addChild(img);
        return img;
    }
    platform::texture::BitmapData draw() {
        renderer->renderStage(*stage);
        return renderer->screenshot();
    }

    std::unique_ptr<platform::runtime::GLWindow> window;
    std::unique_ptr<platform::render::Renderer> renderer;
    std::unique_ptr<platform::scene::Stage> stage;
};

TEST_F(GameUtilityColours, GreyscaleDrawsTheAverageOfTheThreeChannels) {
    auto orange = square(0xFFF08010, 0, 0);
    // The same colour without the grey filter, to show that greying one image leaves its neighbour
    // alone.
    auto plain = square(0xFFF08010, 16, 0);
    auto sprite = std::make_shared<platform::scene::Sprite>();
    auto inside = std::make_shared<platform::scene::Image>(
        platform::texture::ConcreteTexture::fromBitmapData(platform::texture::BitmapData(16, 16, 0xFF20C0F0)));
    sprite->addChild(inside);
    sprite->setPosition(0, 16);
    stage->addChild(sprite);
    GameUtility::setGreyscale(*orange);
    GameUtility::setGreyscale(*sprite);  // a container greys what lies inside it
    const auto shot = draw();
    // (8, 8) is the middle of the first square, away from its edges; (24, 8) and (8, 24) are the
    // middles of the other two.
    const Channels grey = channels(shot.getPixel32(8, 8));
    // (240 + 128 + 16) / 3 = 128. The three channels must match each other exactly, but the
    // average may be off by 2 for rounding.
    const int average = (0xF0 + 0x80 + 0x10) / 3;
    EXPECT_NEAR(grey.r, average, 2);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    const Channels kept = channels(shot.getPixel32(24, 8));
    EXPECT_NEAR(kept.r, 0xF0, 2);
    EXPECT_NEAR(kept.g, 0x80, 2);
    EXPECT_NEAR(kept.b, 0x10, 2);
    const Channels nested = channels(shot.getPixel32(8, 24));
    EXPECT_NEAR(nested.r, (0x20 + 0xC0 + 0xF0) / 3, 2);
    EXPECT_EQ(nested.r, nested.g);
    EXPECT_EQ(nested.g, nested.b);
}

TEST_F(GameUtilityColours, NamedColourTransformsTintWhite) {
    const struct {
        // A factor of 0.5 on white gives 127.5, listed as 0x80, and 0.3 gives 76.5, listed as
        // 0x4D. An unknown name leaves white as it is.
        const char* name;
        uint32_t expected;  // 0xRRGGBB of white under it
    } cases[] = {{"red", 0xFF0000}, {"cyan", 0x00FFFF}, {"orange", 0xFF8000}, {"black", 0x4D4D4D}, {"unknown", 0xFFFFFF}};
    for (const auto& c : cases) {
        // Each pass starts from an empty stage, so the pixel read comes from this case's square
        // alone.
        stage->removeChildren(0, -1, true);
        // The matrix is handed over by pointer, so it is a named local that lives past the draw.
        const platform::render::ColorMatrix m = GameUtility::getColorTransform(c.name).toColorMatrix();
        square(0xFFFFFFFF, 0, 0)->setColorMatrix(&m);
        const Channels got = channels(draw().getPixel32(8, 8));
        const Channels want = channels(c.expected);
        EXPECT_NEAR(got.r, want.r, 2) << c.name;
        EXPECT_NEAR(got.g, want.g, 2) << c.name;
        EXPECT_NEAR(got.b, want.b, 2) << c.name;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>

#include "TestScenes.h"
#include "platform/render/ColorMatrix.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/SubTexture.h"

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

    // The centre of the i-th 16 x 16 cell of a grid of three per row, 20 apart
    // from (4, 4), is the colour (0xRRGGBB) within 3 per channel.
    static void expectCellCentre(const texture::BitmapData& shot, int i, uint32_t expected) {
        const uint32_t got = shot.getPixel32(12 + (i % 3) * 20, 12 + (i / 3) * 20);
        for (int sh : {16, 8, 0})
            EXPECT_NEAR(int((got >> sh) & 0xFF), int((expected >> sh) & 0xFF), 3)
                << "image " << i << " channel shift " << sh << " pixel " << std::hex << got;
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

TEST_F(ReferenceImages, ScreenshotsAreOpaqueWhateverBlendingLeftInTheAlpha) {
    // Translucent, tinted and additive drawing leaves less than full alpha in the frame buffer; the window
    // shows the colours alone, and so does a screenshot, through the renderer or the window's read-back.
    auto faint = image("gradient", 0, 0);
    faint->setScale(4);
    faint->setAlpha(0.45f);
    stage->addChild(faint);
    auto glow = image("red", 24, 24);
    glow->setScale(2);
    glow->setBlendMode(BlendMode::Add);
    glow->setAlpha(0.5f);
    stage->addChild(glow);
    auto quad = std::make_shared<scene::Quad>(30, 30, 0x00FF00);
    quad->setPosition(30, 2);
    quad->setVertexAlpha(0, 0.1f);
    stage->addChild(quad);
    renderer->renderStage(*stage);
    struct Read {
        const char* name;
        std::function<runtime::RgbaImage()> read;
    };
    const Read reads[] = {
        {"the renderer's screenshot", [this] { return renderer->screenshot().image(); }},
        {"the window's read-back", [this] { return window->readPixels(); }},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        const runtime::RgbaImage shot = r.read();
        ASSERT_EQ(shot.width, SIZE);
        ASSERT_EQ(shot.height, SIZE);
        int translucent = 0;
        for (size_t i = 3; i < shot.pixels.size(); i += 4) translucent += shot.pixels[i] != 0xFF;
        EXPECT_EQ(translucent, 0);
        // The colours are the blended ones: the faint gradient over the dark stage stays dark.
        EXPECT_LT(shot.at(2, 40) >> 24, 0xC0u);
    }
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

// The painter and the GL back end keep state between draws and frames
// (programs, sampling of each texture, blend factors, attribute layouts,
// bound buffers and textures): whatever a frame drew, the next one looks as
// it would on a fresh context.
TEST_F(ReferenceImages, AFrameLooksTheSameWhateverWasDrawnBefore) {
    struct Case {
        const char* before;
        std::function<void(scene::Stage&, Renderer&)> draw;
    };
    const Case cases[] = {
        {"the same regions unsmoothed",
         [this](scene::Stage& st, Renderer& r) {
             for (const char* n : {"red", "gradient"}) {
                 auto img = image(n, 2, 2);
                 img->setSmoothing(TextureSmoothing::None);
                 img->setScale(3);
                 st.addChild(img);
             }
             r.renderStage(st);
         }},
        {"additive images and coloured quads",
         [this](scene::Stage& st, Renderer& r) {
             auto add = image("blue", 0, 0);
             add->setBlendMode(BlendMode::Add);
             st.addChild(add);
             st.addChild(std::make_shared<scene::Quad>(30, 30, 0x00FF00));
             auto none = image("green", 20, 20);
             none->setBlendMode(BlendMode::None);
             st.addChild(none);
             r.renderStage(st);
         }},
        {"a custom mesh last",
         [this](scene::Stage& st, Renderer& r) {
             st.addChild(image("red", 0, 0));
             st.addChild(std::make_shared<testscenes::Triangle>(30, 0, 1, 0));
             r.renderStage(st);
         }},
        {"a clip, a tint and a text field made while drawing",
         [this](scene::Stage& st, Renderer& r) {
             auto box = std::make_shared<Sprite>();
             box->setClipRect(scene::Rectangle{0, 0, 20, 20});
             auto tinted = image("gradient", 0, 0);
             tinted->setColor(0xFF0000);
             tinted->setAlpha(0.5f);
             box->addChild(tinted);
             st.addChild(box);
             st.addChild(std::make_shared<scene::TextField>(60, 20, "Go", "Verdana", 12, 0xFFFFFF));
             r.renderStage(st);
         }},
        {"buffers, textures and a program made and freed",
         [](scene::Stage&, Renderer& r) {
             auto& ctx = r.context();
             GpuId vb = ctx.createVertexBuffer(), ib = ctx.createIndexBuffer(), tex = ctx.createTexture(4, 4, false);
             float v[8] = {0, 0, 1, 0, 0, 1, 1, 1};
             ctx.uploadVertexBuffer(vb, v, 8);
             ctx.setVertexBufferAt(0, vb, 0, 2, 2);
             ctx.setTextureAt(0, tex, TextureSmoothing::None, true, false);
             ctx.disposeTexture(tex);
             ctx.disposeBuffer(vb);
             ctx.disposeBuffer(ib);
             ctx.setVertexBufferAt(0, 0, 0, 0, 0);
         }},
        {"a lost and restored context", [](scene::Stage& st, Renderer& r) { r.simulateContextLoss(&st); }},
    };
    auto scene = [this] {
        stage->removeChildren(0, -1, true);
        addAtlasScene();
        auto turned = image("arrow", 30, 30);  // smoothed edges show any change of sampling
        turned->setScale(1.7f);
        turned->setRotation(0.4f);
        stage->addChild(turned);
        // A texture made while drawing (it may get the name of one freed before).
        auto label = std::make_shared<scene::TextField>(40, 14, "Ok", "Verdana", 10, 0xFFFFFF);
        label->setPosition(20, 2);
        stage->addChild(label);
        renderer->renderStage(*stage);
        return renderer->screenshot();
    };
    const texture::BitmapData first = scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        stage->removeChildren(0, -1, true);
        c.draw(*stage, *renderer);
        auto shot = scene();
        ASSERT_EQ(shot.width(), first.width());
        int worst = 0;
        for (size_t i = 0; i < first.bytes().size(); ++i)
            worst = std::max(worst, std::abs(int(shot.bytes()[i]) - int(first.bytes()[i])));
        EXPECT_LE(worst, 1);
    }
}

// One texture drawn smoothed and unsmoothed in turn within a frame: each
// image samples as it asks, whatever the image before it asked.
TEST_F(ReferenceImages, SmoothedAndUnsmoothedImagesOfOneTexture) {
    const TextureSmoothing order[] = {TextureSmoothing::None, TextureSmoothing::Bilinear, TextureSmoothing::None,
                                      TextureSmoothing::Trilinear};
    for (int i = 0; i < 4; ++i) {
        auto img = image(i % 2 ? "arrow" : "gradient", float(2 + (i % 2) * 30), float(2 + (i / 2) * 30));
        img->setSmoothing(order[i]);
        img->setScale(1.8f);
        img->setRotation(0.3f);
        stage->addChild(img);
    }
    compare("sampling");
}

// Attributes read their own part of a buffer: two meshes of one vertex
// buffer, at other offsets and strides, each draws its own triangle.
TEST_F(ReferenceImages, MeshesOfOneBufferReadTheirOwnVertices) {
    auto& ctx = renderer->context();
    renderer->renderStage(*stage);  // the stage colour, and the painter's state in the context
    // Left triangle: x, y pairs from float 0; right one: x, y, pad triples from float 6.
    const float v[] = {-0.9f, -0.9f, -0.1f, -0.9f, -0.9f, 0.9f,  //
                       0.1f,  -0.9f, 0,     0.9f,  -0.9f, 0,     0.9f, 0.9f, 0};
    GpuId vb = ctx.createVertexBuffer(), ib = ctx.createIndexBuffer();
    ctx.uploadVertexBuffer(vb, v, std::size(v));
    const uint16_t idx[] = {0, 1, 2};
    ctx.uploadIndexBuffer(ib, idx, 3);
    GpuId program = ctx.createProgram("attribute vec4 va0; void main() { gl_Position = vec4(va0.xy, 0.0, 1.0); }",
                                      "uniform vec4 fc[1]; void main() { gl_FragColor = fc[0]; }");
    ctx.setProgram(program);
    ctx.setBlendFactors(blendFactors(BlendMode::Normal, true));
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    ctx.setVertexBufferAt(0, vb, 0, 2, 2);
    ctx.setProgramConstants(ShaderStage::Fragment, 0, red, 1);
    ctx.drawTriangles(ib, 0, 1);
    ctx.setVertexBufferAt(0, vb, 6, 2, 3);
    ctx.setProgramConstants(ShaderStage::Fragment, 0, green, 1);
    ctx.drawTriangles(ib, 0, 1);
    ctx.setVertexBufferAt(0, 0, 0, 0, 0);
    auto shot = ctx.readBackBuffer();
    EXPECT_EQ(shot.getPixel32(8, SIZE - 8) & 0xFFFFFF, 0xFF0000u);       // inside the left one
    EXPECT_EQ(shot.getPixel32(SIZE - 6, 20) & 0xFFFFFF, 0x00FF00u);      // inside the right one
    EXPECT_EQ(shot.getPixel32(SIZE - 6, SIZE - 6) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shot.getPixel32(40, 6) & 0xFFFFFF, 0x202020u);             // between them
    ctx.disposeProgram(program);
    ctx.disposeBuffer(vb);
    ctx.disposeBuffer(ib);
}

// Tints, alpha and untinted images of one texture share one run; each quad
// keeps its own colour.
TEST_F(ReferenceImages, TintedAndUntintedImagesShareARunAndKeepTheirColours) {
    struct Case {
        uint32_t tint;
        float alpha;
        uint32_t expected;  // 0xRRGGBB over the 0x202020 stage; the cell is 0xE03030
    };
    const Case cases[] = {
        {0xFFFFFF, 1, 0xE03030},
        {0x808080, 1, 0x701818},
        {0x00FF00, 1, 0x003000},
        {0xFFFFFF, 0.5f, 0x802828},
        {0xFFFFFF, 1, 0xE03030},
        {0x0000FF, 0.25f, 0x181824},
    };
    int i = 0;
    for (const Case& c : cases) {
        auto img = image("red", float(4 + (i % 3) * 20), float(4 + (i / 3) * 20));
        img->setColor(c.tint);
        img->setAlpha(c.alpha);
        stage->addChild(img);
        ++i;
    }
    renderer->renderStage(*stage);
    EXPECT_EQ(renderer->frameStats().drawCalls, 1);
    auto shot = renderer->screenshot();
    i = 0;
    for (const Case& c : cases) expectCellCentre(shot, i++, c.expected);
}

// A greyscale matrix makes every pixel grey on the GPU: red, green and blue
// all the average of the three, alpha kept; tints apply before it, and an
// image without one keeps its colours.
TEST_F(ReferenceImages, GreyscaleMatrixGivesTrueGreyPixels) {
    const ColorMatrix grey = ColorMatrix::greyscale();
    struct Case {
        const char* cell;
        uint32_t tint;
        float alpha;
        bool greyed;
        uint32_t expected;  // 0xRRGGBB over the 0x202020 stage
    };
    const Case cases[] = {
        {"red", 0xFFFFFF, 1, true, 0x6B6B6B},    // (0xE0 + 0x30 + 0x30) / 3
        {"green", 0xFFFFFF, 1, true, 0x656565},  // (0x30 + 0xC0 + 0x40) / 3
        {"blue", 0xFFFFFF, 1, true, 0x757575},   // (0x30 + 0x50 + 0xE0) / 3
        {"red", 0xFFFFFF, 1, false, 0xE03030},
        {"red", 0xFFFFFF, 0.5f, true, 0x464646},  // half over the stage
        {"red", 0x00FF00, 1, true, 0x101010},     // the tint leaves 0x003000
    };
    int i = 0;
    for (const Case& c : cases) {
        auto img = image(c.cell, float(4 + (i % 3) * 20), float(4 + (i / 3) * 20));
        img->setColor(c.tint);
        img->setAlpha(c.alpha);
        if (c.greyed) img->setColorMatrix(&grey);
        stage->addChild(img);
        ++i;
    }
    // The gradient's transparent corner stays clear under the matrix.
    auto gradient = image("gradient", 44, 44);
    gradient->setColorMatrix(&grey);
    stage->addChild(gradient);
    renderer->renderStage(*stage);
    auto shot = renderer->screenshot();
    i = 0;
    for (const Case& c : cases) expectCellCentre(shot, i++, c.expected);
    EXPECT_EQ(shot.getPixel32(45, 45) & 0xFFFFFF, 0x202020u);
}

// An image draws its own pixels whatever kind of texture it shows: a whole
// base texture, a region, a region stored turned, a region of a region and a
// trimmed region in its frame.
TEST_F(ReferenceImages, EveryKindOfRegionDrawsItsOwnPixels) {
    constexpr int W = 8, H = 6;
    auto colour = [](int x, int y) { return 0xFF000000u | uint32_t(30 + 25 * x) << 16 | uint32_t(20 + 40 * y) << 8 | 0xC0u; };
    texture::BitmapData pattern(W, H), sheet(32, 32, 0xFF000000);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            pattern.setPixel32(x, y, colour(x, y));
            sheet.setPixel32(x, y, colour(x, y));                // upright at (0, 0)
            sheet.setPixel32(10 + (H - 1 - y), x, colour(x, y));  // turned clockwise at (10, 0), 6 x 8
            sheet.setPixel32(16 + 3 + x, 8 + 2 + y, colour(x, y));  // inside a 16 x 16 region at (16, 8)
        }
    auto whole = texture::ConcreteTexture::fromBitmapData(pattern);
    auto base = texture::ConcreteTexture::fromBitmapData(sheet);
    using texture::SubTexture;
    auto region = std::make_shared<SubTexture>(base, scene::Rectangle{0, 0, W, H});
    auto turned = std::make_shared<SubTexture>(base, scene::Rectangle{10, 0, W, H}, false, std::nullopt, true);
    auto outer = std::make_shared<SubTexture>(base, scene::Rectangle{16, 8, 16, 16});
    auto inner = std::make_shared<SubTexture>(outer, scene::Rectangle{3, 2, W, H});
    auto trimmed = std::make_shared<SubTexture>(base, scene::Rectangle{0, 0, W, H}, false,
                                                scene::Rectangle{-2, -1, W + 4, H + 2});
    struct Case {
        const char* name;
        std::shared_ptr<texture::Texture> texture;
        int dx, dy;  // where the pattern lies in the image
    };
    const Case cases[] = {
        {"whole", whole, 0, 0},      {"region", region, 0, 0},         {"turned region", turned, 0, 0},
        {"region of a region", inner, 0, 0}, {"trimmed region", trimmed, 2, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        auto img = std::make_shared<Image>(c.texture);
        img->setSmoothing(TextureSmoothing::None);
        img->setPosition(float(2 + (i % 4) * 15), float(2 + (i / 4) * 15));
        stage->addChild(img);
        ++i;
    }
    renderer->renderStage(*stage);
    auto shot = renderer->screenshot();
    i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ox = 2 + (i % 4) * 15 + c.dx, oy = 2 + (i / 4) * 15 + c.dy;
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t got = shot.getPixel32(ox + x, oy + y), want = colour(x, y);
                for (int sh : {16, 8, 0})
                    if (std::abs(int((got >> sh) & 0xFF) - int((want >> sh) & 0xFF)) > 2) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        ++i;
    }
}

// Images of textures made from pixels are drawn as outlines around the texels
// that show (fewer pixels shaded); the picture is the one their whole
// rectangles give, whatever the image's turn, scale, tint, sampling or blend
// mode, and wherever a region's neighbours bleed into it.
TEST(TrimmedImages, LookAsTheirWholeRectangles) {
    constexpr int W = 400, H = 240, CELL = 80;  // one case in each cell
    std::string error;
    auto window = openHiddenWindow(W, H, error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = Renderer::createGL();
    // A disc, a diamond, a framed square and a half-transparent ring in the
    // quarters of a 64 x 64 sheet, coloured transparent pixels around them,
    // and a blob that touches the region on its left from outside.
    texture::BitmapData bd(96, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int q = (x / 32) + 2 * (y / 32);
            float lx = float(x % 32) + 0.5f - 16, ly = float(y % 32) + 0.5f - 16, r = std::hypot(lx, ly);
            float a = q == 0 ? std::clamp(14.5f - r, 0.0f, 1.0f)
                    : q == 1 ? std::clamp(15.0f - (std::abs(lx) + std::abs(ly)), 0.0f, 1.0f)
                    : q == 2 ? (std::abs(lx) < 13 && std::abs(ly) < 13 ? 1.0f : 0.0f)
                             : (r < 15 && r > 6 ? 1.0f : r <= 6 ? 0.5f : 0.0f);
            const uint32_t rgb[4] = {0xE04030, 0x30B050, 0x3060E0, 0xE0C020};
            bd.setPixel32(x, y, uint32_t(std::lround(a * 255)) << 24 | rgb[q]);
        }
    for (int y = 10; y < 20; ++y)
        for (int x = 64; x < 70; ++x) bd.setPixel32(x, y, 0xFFF0F0F0);
    auto sheet = texture::ConcreteTexture::fromBitmapData(bd);
    using texture::SubTexture;
    auto region = [&](float x, float y, float w, float h, bool rotated = false) -> std::shared_ptr<texture::Texture> {
        return std::make_shared<SubTexture>(sheet, scene::Rectangle{x, y, w, h}, false, std::nullopt, rotated);
    };
    auto disc = region(0, 0, 32, 32), diamond = region(32, 0, 32, 32), square = region(0, 32, 32, 32);
    auto ringed = region(32, 32, 32, 32), bled = region(70, 0, 20, 30), turned = region(0, 0, 32, 64, true);
    auto inner = std::make_shared<SubTexture>(disc, scene::Rectangle{0, 0, 16, 32});
    auto trimmedFrame = std::make_shared<SubTexture>(sheet, scene::Rectangle{32, 0, 32, 32}, false,
                                                     scene::Rectangle{-5, -3, 40, 36});
    for (const auto& t : {disc, diamond, square, ringed, bled, turned})
        EXPECT_EQ(t->outline().count, 4);  // every one has an outline to draw

    struct Case {
        const char* name;
        std::shared_ptr<texture::Texture> texture;
        float rotation, scaleX, scaleY;
        uint32_t colour = 0xFFFFFF;
        float alpha = 1;
        TextureSmoothing smoothing = TextureSmoothing::Bilinear;
        BlendMode blend = BlendMode::Auto;
    };
    const Case cases[] = {
        {"disc turned", disc, 0.3f, 1, 1},
        {"diamond turned and magnified", diamond, 2.1f, 2.2f, 2.2f},
        {"framed square minified", square, 0.7f, 0.4f, 0.4f},
        {"ring stretched", ringed, -1.2f, 1.8f, 0.6f},
        {"tinted and half-transparent", disc, 0.9f, 1.3f, 1.3f, 0x80FF40, 0.5f},
        {"unsmoothed", diamond, 0.45f, 1.7f, 1.7f, 0xFFFFFF, 1, TextureSmoothing::None},
        {"added", ringed, 0.2f, 1.2f, 1.2f, 0xFFFFFF, 1, TextureSmoothing::Bilinear, BlendMode::Add},
        {"replacing", square, 0.6f, 1, 1, 0xFFFFFF, 1, TextureSmoothing::Bilinear, BlendMode::None},
        {"bled into from outside", bled, 0.5f, 2, 2},
        {"a quarter-turned region", turned, -0.4f, 1, 1},
        {"region of a region", inner, 1.1f, 1.5f, 1.5f},
        {"trimmed region in its frame", trimmedFrame, 0.8f, 1.2f, 1.2f},
        {"mirrored", disc, 0.25f, -1.4f, 1.4f},
        {"whole sheet", sheet, 0.15f, 0.8f, 0.8f},
    };
    scene::Stage stage(float(W), float(H), 0x202020);
    stage.setViewPort(W, H);
    int i = 0;
    for (const Case& c : cases) {
        auto img = std::make_shared<Image>(c.texture);
        img->setPivotX(img->width() / 2);
        img->setPivotY(img->height() / 2);
        img->setPosition(float(CELL / 2 + (i % 5) * CELL), float(CELL / 2 + (i / 5) * CELL));
        img->setRotation(c.rotation);
        img->setScaleX(c.scaleX);
        img->setScaleY(c.scaleY);
        img->setColor(c.colour);
        img->setAlpha(c.alpha);
        img->setSmoothing(c.smoothing);
        img->setBlendMode(c.blend);
        stage.addChild(img);
        ++i;
    }
    renderer->painter().setTrimming(false);
    renderer->renderStage(stage);
    const auto whole = renderer->screenshot();
    renderer->painter().setTrimming(true);
    renderer->renderStage(stage);
    const auto trimmed = renderer->screenshot();
    ASSERT_EQ(trimmed.width(), whole.width());
    // Each image alone, so that a difference names the case.
    i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x0 = (i % 5) * CELL, y0 = (i / 5) * CELL;
        int worst = 0, wx = 0, wy = 0;
        for (int y = y0; y < y0 + CELL; ++y)
            for (int x = x0; x < x0 + CELL; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    size_t k = (size_t(y) * W + size_t(x)) * 4 + size_t(ch);
                    int d = std::abs(int(trimmed.bytes()[k]) - int(whole.bytes()[k]));
                    if (d > worst) worst = d, wx = x, wy = y;
                }
        // Float rounding of other triangles' interpolation moves a level at most.
        EXPECT_LE(worst, 1) << "at (" << wx << ", " << wy << ")";
        ++i;
    }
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

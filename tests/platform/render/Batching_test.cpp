/*
 * Checks how the renderer groups neighbouring objects into draw calls, by counting calls and quads
 * instead of looking at pixels. A test fills box, which hangs on the stage, and calls draw() to
 * render a frame and get its figures. The expected counts come from walking the children in order:
 * a run goes on while neighbours agree in texture, blend mode, program, sampling and colour
 * matrix. Where a test builds a fresh scene, it empties box first, as children left over would be
 * counted too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TestScenes.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Image.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

namespace platform::render {
namespace {

using scene::Image;

class Batching : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the scene goes before the renderer.
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless();
    scene::Stage stage{480, 740};
    std::shared_ptr<scene::Sprite> box = std::make_shared<scene::Sprite>();
    void SetUp() override { stage.addChild(box); }
    // Returns a reference to the renderer's figures, not a copy, so read them before the next
    // draw().
    const RenderStats& draw() {
        renderer->renderStage(stage);
        return renderer->frameStats();
    }
};

TEST_F(Batching, TwoHundredImagesOfOneAtlasAreOneDrawCall) {
    auto atlas = testscenes::makeAtlas();
    const char* names[4] = {"red", "green", "blue", "gradient"};
    for (int i = 0; i < 200; ++i) {
        auto img = std::make_shared<Image>(atlas->getTexture(names[i % 4]));
        // The integer division makes rows of 20: image 45 lands at (100, 40).
        img->setPosition(float(i % 20) * 20, float(i / 20) * 20);
        img->setRotation(float(i) * 0.1f);
        img->setAlpha(0.5f + float(i % 2) * 0.5f);
        box->addChild(img);
    }
    const auto& s = draw();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.quads, 200);
}

TEST_F(Batching, InterleavedTexturesBlendModesAndProgramsBreakTheRun) {
    auto one = testscenes::makeAtlas(), two = testscenes::makeAtlas(0x00FFFFFF);
    // Two atlases mean two textures, and alternating them leaves no neighbours that match: 200
    // images, 200 calls.
    for (int i = 0; i < 200; ++i) box->addChild(std::make_shared<Image>((i % 2 ? one : two)->getTexture("red")));
    EXPECT_EQ(draw().drawCalls, 200);

    box->removeChildren(0, -1, true);
    for (int i = 0; i < 10; ++i) box->addChild(std::make_shared<Image>(one->getTexture("red")));
    box->getChildAt(5)->setBlendMode(BlendMode::Add);  // normal, add, normal
    EXPECT_EQ(draw().drawCalls, 3);
    // Auto lets the image join its neighbours again, so the ten are one run and the quad after
    // them is the second.
    box->getChildAt(5)->setBlendMode(BlendMode::Auto);
    box->addChild(std::make_shared<scene::Quad>(10, 10, 0xFF0000));  // another program
    EXPECT_EQ(draw().drawCalls, 2);
    auto smooth = std::make_shared<Image>(one->getTexture("red"));
    smooth->setSmoothing(TextureSmoothing::None);
    // Splits the ten images into 3 and 7, so the runs are 3 images, the unsmoothed one, 7 images
    // and the quad.
    box->addChildAt(smooth, 3);
    EXPECT_EQ(draw().drawCalls, 4);
}

// Colour, alpha and the parent's alpha change only the vertices: images of
// one texture stay one run whatever mix of them is drawn.
TEST_F(Batching, TrilinearAndBilinearShareARunOnATextureWithoutMipMaps) {
    // Glyphs drawn trilinear between images drawn bilinear, as text fields lie among a screen's pictures.
    texture::BitmapData bd(16, 16, 0xFFFFFFFF);
    struct Case {
        bool mipMapped;
        int drawCalls;
    };
    // Without mip maps the two modes sample alike, so the ten images are one run; with them, the
    // alternation makes ten.
    for (const Case& c : {Case{false, 1}, Case{true, 10}}) {
        SCOPED_TRACE(c.mipMapped);
        auto tex = texture::ConcreteTexture::fromBitmapData(bd, c.mipMapped);
        box->removeChildren(0, -1, true);
        for (int i = 0; i < 10; ++i) {
            auto img = std::make_shared<Image>(tex);
            img->setSmoothing(i % 2 ? TextureSmoothing::Trilinear : TextureSmoothing::Bilinear);
            box->addChild(img);
        }
        EXPECT_EQ(draw().drawCalls, c.drawCalls);
    }
}

TEST_F(Batching, TintsAndAlphaNeverBreakARun) {
    auto atlas = testscenes::makeAtlas();
    struct Case {
        const char* name;
        std::function<void(Image&, int)> style;
    };
    const Case cases[] = {
        {"every other tinted", [](Image& img, int i) { img.setColor(i % 2 ? 0x80FF80 : 0xFFFFFF); }},
        {"one faded in the middle", [](Image& img, int i) { img.setAlpha(i == 50 ? 0.3f : 1.0f); }},
        {"corner colours and alphas", [](Image& img, int i) { img.setVertexColor(i % 4, 0x102030), img.setVertexAlpha(3, 0.5f); }},
        {"tinted first, plain after", [](Image& img, int i) { if (i == 0) img.setColor(0x000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->removeChildren(0, -1, true);
        // The previous case left the box at alpha 0.5, and removing its children does not reset
        // that.
        box->setAlpha(1);
        for (int i = 0; i < 100; ++i) {
            auto img = std::make_shared<Image>(atlas->getTexture(i % 2 ? "red" : "gradient"));
            c.style(*img, i);
            box->addChild(img);
        }
        const auto& s = draw();
        EXPECT_EQ(s.drawCalls, 1);
        EXPECT_EQ(s.quads, 100);
        box->setAlpha(0.5f);
        EXPECT_EQ(draw().drawCalls, 1);
    }
}

// A colour matrix takes runs of its own; equal matrices share one, and
// everything without a matrix batches as before.
TEST_F(Batching, ColourMatricesTakeRunsOfTheirOwnAndEqualOnesShareThem) {
    auto atlas = testscenes::makeAtlas();
    const ColorMatrix grey = ColorMatrix::greyscale();
    ColorMatrix red;
    // Makes a matrix unequal to grey, for the case where two matrices must not share a run.
    red.m[6] = red.m[12] = 0;
    const auto images = [&](int n) {
        box->removeChildren(0, -1, true);
        for (int i = 0; i < n; ++i) box->addChild(std::make_shared<Image>(atlas->getTexture(i % 2 ? "red" : "gradient")));
    };
    struct Case {
        const char* name;
        std::function<void()> style;
        int drawCalls;
    };
    // Of 100 images, a matrix on number 50 gives runs of 50, 1 and 49; 30 grey and 30 red leave 40
    // plain. A matrix on the box alone covers its children in one run, but a child with a matrix
    // of its own inside it stands apart, even when the two are equal: 10, 1 and 89.
    const Case cases[] = {
        {"none", [] {}, 1},
        {"all grey, each its own matrix object", [&] { for (auto& c : box->children()) c->setColorMatrix(&grey); }, 1},
        {"one grey in the middle", [&] { box->getChildAt(50)->setColorMatrix(&grey); }, 3},
        {"grey, then red, then none", [&] {
             for (int i = 0; i < 30; ++i) box->getChildAt(i)->setColorMatrix(&grey);
             for (int i = 30; i < 60; ++i) box->getChildAt(i)->setColorMatrix(&red);
         }, 3},
        {"a grey parent over tinted children", [&] {
             box->setColorMatrix(&grey);
             for (int i = 0; i < 100; i += 3) static_cast<Image*>(box->getChildAt(i))->setColor(0x80FF80);
         }, 1},
        {"grey inside grey", [&] {
             box->setColorMatrix(&grey);
             box->getChildAt(10)->setColorMatrix(&grey);
         }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box keeps its matrix between cases, while images() replaces the children. style()
        // has to follow images() because it reaches the new children by index.
        box->setColorMatrix(nullptr);
        images(100);
        c.style();
        const auto& s = draw();
        EXPECT_EQ(s.drawCalls, c.drawCalls);
        EXPECT_EQ(s.quads, 100);
    }
    // Taken off again, the object batches with the rest.
    box->setColorMatrix(nullptr);
    images(100);
    box->getChildAt(50)->setColorMatrix(&grey);
    box->getChildAt(50)->setColorMatrix(nullptr);
    EXPECT_EQ(draw().drawCalls, 1);
}

TEST_F(Batching, ClipsAndCustomMeshesFinishThePendingRun) {
    auto atlas = testscenes::makeAtlas();
    auto clipped = std::make_shared<scene::Sprite>();
    clipped->setClipRect(scene::Rectangle{0, 0, 10, 10});
    clipped->addChild(std::make_shared<Image>(atlas->getTexture("red")));
    box->addChild(std::make_shared<Image>(atlas->getTexture("red")));
    box->addChild(clipped);
    box->addChild(std::make_shared<Image>(atlas->getTexture("red")));
    EXPECT_EQ(draw().drawCalls, 3);
    box->addChild(std::make_shared<testscenes::Triangle>(10, 1, 0, 0));
    box->addChild(std::make_shared<Image>(atlas->getTexture("red")));
    // The order is now image, clipped image, image, triangle, image, and no two neighbours can
    // join. The triangle takes a call but adds no quad, hence 5 calls and 4 quads.
    const auto& s = draw();
    EXPECT_EQ(s.drawCalls, 5);
    EXPECT_EQ(s.quads, 4);
}

TEST_F(Batching, HiddenAndDisposedObjectsAreNotDrawn) {
    auto atlas = testscenes::makeAtlas();
    auto a = std::make_shared<Image>(atlas->getTexture("red"));
    auto b = std::make_shared<Image>(atlas->getTexture("red"));
    auto c = std::make_shared<Image>(atlas->getTexture("red"));
    box->addChild(a);
    box->addChild(b);
    box->addChild(c);
    a->setVisible(false);
    b->setAlpha(0);
    // An alpha of 0 leaves an object out just as invisibility does, so only c is drawn.
    EXPECT_EQ(draw().quads, 1);
    atlas->dispose();  // the images stay, their texture is gone
    // Only c was still showing, so its lost texture alone brings the count to 0: it is skipped,
    // with no call made for it.
    EXPECT_EQ(draw().drawCalls, 0);
}

}  // namespace
}  // namespace platform::render

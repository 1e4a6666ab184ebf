// Meshes on a real GL context (the SDL offscreen driver on Mesa without a
// display): the alpha-threshold shader against a CPU reference, the vertex
// colour times the material colour, and a context loss.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Stage.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "sceneextension/display/graphics/Plane.h"
#include "sceneextension/display/materials/StandardMaterial.h"
#include "sceneextension/display/shaders/fragment/AlphaThresholdFragmentShader.h"
#include "sceneextension/display/shaders/vertex/StandardVertexShader.h"

using namespace sceneextension::display;
using platform::texture::BitmapData;

namespace {

// 16 x 16 gives 256 pixels, one for each red level of the mask; another size would break
// maskPicture and the expected counts.
constexpr int SIZE = 16;
// Largest difference allowed in one 8-bit channel between the GL result and the computed colour,
// for rounding.
constexpr int TOLERANCE = 2;

struct GLScope {
    std::unique_ptr<platform::runtime::GLWindow> window;
    std::unique_ptr<platform::render::Renderer> renderer;
    std::unique_ptr<platform::scene::Stage> stage;

    // Records a test failure and returns false when no window can be made. Renderer and stage are
    // then still null, so callers stop with ASSERT_TRUE.
    bool open() {
        platform::runtime::GLWindow::Config config;
        config.width = SIZE;
        config.height = SIZE;
        config.hidden = true;
        config.resizable = false;
        config.vsync = false;
        std::string error;
        window = platform::runtime::GLWindow::open(config, &error);
        if (!window) {
            ADD_FAILURE() << error;
            return false;
        }
        // Needs the window's GL context, so it comes after the window.
        renderer = platform::render::Renderer::createGL();
        stage = std::make_unique<platform::scene::Stage>(float(SIZE), float(SIZE), 0x000000);
        stage->setViewPort(SIZE, SIZE);
        return true;
    }
    ~GLScope() {
        // GL objects have to go while their context exists, so the meshes and the renderer go
        // first and the window last. The stage is null if open failed.
        if (stage) stage->removeChildren(0, -1, true);
        stage.reset();
        renderer.reset();
        window.reset();
    }
    BitmapData shot() {
        renderer->renderStage(*stage);
        return renderer->screenshot();
    }
};

// The colour picture: red and green ramps, blue 128, opaque.
BitmapData colourPicture() {
    BitmapData b(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) b.setPixel32(x, y, 0xFF000080u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8);
    return b;
}

// The mask: every red level of 0 to 255 once (x + 16 y), opaque.
BitmapData maskPicture() {
    BitmapData b(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) b.setPixel32(x, y, 0xFF000000u | uint32_t(x + 16 * y) << 16);
    return b;
}

// Takes the worst of blue, green and red; the shifts 0, 8 and 16 leave alpha out. 0x800000 against
// 0x7E0100 gives 2.
int channelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

// The colour picture goes into the texture list first and the mask second, an order the shader
// depends on. Each restore callback keeps its own copy of the picture, because those in the loop
// are gone when a context is lost.
std::shared_ptr<graphics::Plane> thresholdPlane(float threshold, float alpha,
                                                std::shared_ptr<shaders::fragment::AlphaThresholdFragmentShader>* out =
                                                    nullptr) {
    auto plane = std::make_shared<graphics::Plane>(float(SIZE), float(SIZE));
    auto shader = std::make_shared<shaders::fragment::AlphaThresholdFragmentShader>();
    shader->setAlphaThreshold(threshold);
    shader->setAlpha(alpha);
    auto material = std::make_shared<materials::StandardMaterial>(
        std::make_shared<shaders::vertex::StandardVertexShader>(), shader);
    // Pictures made in memory: a lost context has them uploaded again.
    for (const BitmapData& picture : {colourPicture(), maskPicture()})
        material->textures().push_back(platform::texture::ConcreteTexture::fromBitmapData(
            picture, false, 1, [picture](platform::texture::ConcreteTexture& t) { t.uploadBitmapData(picture); }));
    plane->setMaterial(material);
    if (out) *out = shader;
    return plane;
}

}  // namespace

TEST(MeshGL, AlphaThresholdMatchesTheCpuReference) {
    struct Case {
        float threshold;
        float alpha;
        int shown;  // pixels where the colour shows
    };
    // Threshold 0 shows everything, 0.5 the mask's upper half, 1 only the full
    // red, above 1 nothing; the shader's alpha scales what shows.
    for (const Case& c : {Case{0, 1, 256}, Case{0.5f, 1, 128}, Case{1, 1, 1}, Case{1.5f, 1, 0}, Case{0.5f, 0.4f, 128}}) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + " alpha " + std::to_string(c.alpha));
        GLScope gl;
        ASSERT_TRUE(gl.open());
        gl.stage->addChild(thresholdPlane(c.threshold, c.alpha));
        BitmapData shot = gl.shot();
        ASSERT_EQ(shot.width(), SIZE);
        BitmapData colour = colourPicture(), mask = maskPicture();
        int shown = 0, worst = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                float red = float((mask.getPixel32(x, y) >> 16) & 0xFF) / 255.0f;
                // Equality passes: level 255 is 1.0 and meets threshold 1, the single pixel of
                // that case. At 0.5, level 128 passes (0.502) and 127 does not (0.498), leaving
                // 128 levels.
                float k = red >= c.threshold ? c.alpha : 0;
                if (k > 0) ++shown;
                uint32_t src = colour.getPixel32(x, y), expected = 0;
                // Over black only colour times k remains; adding 0.5 rounds before the cut to an
                // integer, so 128 at alpha 0.4 becomes 51.7 and then 51.
                for (int s = 0; s < 24; s += 8)
                    expected |= uint32_t(float((src >> s) & 0xFF) * k + 0.5f) << s;  // over black
                worst = std::max(worst, channelDifference(shot.getPixel32(x, y), expected));
            }
        // Checks the reference itself against counts worked out by hand.
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(worst, TOLERANCE);
    }
}

TEST(MeshGL, VertexColourTimesMaterialColour) {
    GLScope gl;
    ASSERT_TRUE(gl.open());
    auto plane = std::make_shared<graphics::Plane>(float(SIZE), float(SIZE));
    // 255 * 0.5 is 127.5, hence 0x80 in red; with the plane's own 0.5 on top it is 63.75, hence
    // 0x40.
    plane->material()->setColor(0xFF0000);
    plane->material()->setAlpha(0.5f);
    gl.stage->addChild(plane);
    BitmapData shot = gl.shot();
    // White vertices, pure red at half alpha, over black.
    EXPECT_LE(channelDifference(shot.getPixel32(8, 8), 0x800000), TOLERANCE);
    // The plane's own alpha reaches the material as the draw's alpha.
    plane->setAlpha(0.5f);
    shot = gl.shot();
    EXPECT_LE(channelDifference(shot.getPixel32(8, 8), 0x400000), TOLERANCE);
}

TEST(MeshGL, AfterAContextLossThePlaneDrawsAsBefore) {
    GLScope gl;
    ASSERT_TRUE(gl.open());
    gl.stage->addChild(thresholdPlane(0.5f, 1));
    auto coloured = std::make_shared<graphics::Plane>(4, 4);
    coloured->material()->setColor(0x00FF00);
    // Covers pixels 2 to 5 both ways, in rows where the mask is below 0.5 and the other plane
    // shows nothing, so pixel (3, 3) is green from this plane alone.
    coloured->setPosition(2, 2);
    gl.stage->addChild(coloured);
    BitmapData before = gl.shot();
    // Given the stage so that the meshes on it hear of the loss and give up what belonged to the
    // old context.
    gl.renderer->simulateContextLoss(gl.stage.get());
    BitmapData after = gl.shot();
    int worst = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) worst = std::max(worst, channelDifference(before.getPixel32(x, y), after.getPixel32(x, y)));
    // The same renderer draws both pictures, so no tolerance is needed; the green pixel below
    // rules out two equal but empty ones.
    EXPECT_EQ(worst, 0);
    EXPECT_LE(channelDifference(after.getPixel32(3, 3), 0x00FF00), TOLERANCE);
}

// Draws N sprites per frame through the GL back end (the SDL offscreen driver
// on Mesa where there is no display) and reports frames per second and draw
// calls per frame. The second argument is the number of textures the sprites
// alternate between (1: one atlas, every frame is one run).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/TextureAtlas.h"

using namespace platform;

namespace {

// Paints a 64 x 64 bitmap as a checkerboard of 32-pixel squares and names one region per square.
// At a and d the sum of the square indices is even (0 and 2), which gives white; at b and c it is
// 1, which gives the colour passed in.
std::unique_ptr<texture::TextureAtlas> makeAtlas(uint32_t colour) {
    texture::BitmapData bd(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) bd.setPixel32(x, y, ((x / 32 + y / 32) % 2) ? colour : 0xFFFFFFFF);
    auto tex = texture::ConcreteTexture::fromBitmapData(bd);
    std::string error;
    return texture::TextureAtlas::fromXml(tex, R"(<TextureAtlas imagePath="bench.png">
        <SubTexture name="a" x="0" y="0" width="32" height="32"/>
        <SubTexture name="b" x="32" y="0" width="32" height="32"/>
        <SubTexture name="c" x="0" y="32" width="32" height="32"/>
        <SubTexture name="d" x="32" y="32" width="32" height="32"/>
      </TextureAtlas>)", "bench.xml", &error);
}

void BM_Sprites(benchmark::State& state) {
    const int n = int(state.range(0)), textures = int(state.range(1));
    runtime::GLWindow::Config config;
    config.width = 480;
    config.height = 740;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    // Opened before the renderer and the textures, which need its GL context, and declared before
    // them so that it is destroyed after them.
    auto window = runtime::GLWindow::open(config, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto renderer = render::Renderer::createGL();
    std::vector<std::unique_ptr<texture::TextureAtlas>> atlases;
    // Each atlas gets its own opaque tint: 0xFF3050E0 for the first, 0xFF7070F0 for the second.
    for (int t = 0; t < textures; ++t) atlases.push_back(makeAtlas(0xFF000000u | uint32_t(0x3050E0 + t * 0x402010)));
    scene::Stage stage(480, 740, 0x202020);
    stage.setViewPort(480, 740);
    auto box = std::make_shared<scene::Sprite>();
    stage.addChild(box);
    const char* names[4] = {"a", "b", "c", "d"};
    // Plain pointers for the frame loop; the images must stay children of box while they are used.
    std::vector<scene::DisplayObject*> sprites;
    for (int i = 0; i < n; ++i) {
        auto img = std::make_shared<scene::Image>(atlases[size_t(i % textures)]->getTexture(names[i % 4]));
        // Scatters the sprites the same way on each run: number 13 lands at (21, 689). The pair of
        // remainders repeats only after 16560 sprites, so even 10000 of them share no position.
        img->setPosition(float((i * 37) % 460), float((i * 53) % 720));
        // Half of the 32-pixel region, so each sprite turns about its centre.
        img->setPivotX(16);
        img->setPivotY(16);
        sprites.push_back(box->addChild(img));
    }
    int64_t drawCalls = 0, frames = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(sprites[i]->rotation() + 0.01f);
        renderer->renderStage(stage);
        // Waits until GL has carried out the frame; otherwise the loop could time little more than
        // the queuing of commands.
        glFinish();
        drawCalls += renderer->frameStats().drawCalls;
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["drawCalls/frame"] = frames ? double(drawCalls) / double(frames) : 0;
    state.counters["sprites"] = n;
}

}  // namespace

// Wall time is used because the wait in glFinish may not show up as CPU time of this thread; the
// fps rate is then taken over wall time too.
BENCHMARK(BM_Sprites)->Args({1000, 1})->Args({10000, 1})->Args({1000, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

// The main loop draws a frame only when something that shows has changed:
// the runtime on the offscreen GL window, the native stage and its scene, a
// scripted run on the frame clock. A still screen draws nothing; a changed
// property, a running tween and a lost context each bring frames, what
// happens to a hidden or transparent object none; a screenshot asked for on a
// still screen gets a fresh one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Image.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/tween/Juggler.h"
#include "support/ScriptedScene.h"

using namespace platform;

namespace {

struct GLRun : testsupport::ScriptedScene {
    std::shared_ptr<scene::Image> image;
    // Both textures uploaded and kept with the set-up (a texture that goes is a change).
    std::shared_ptr<texture::Texture> first, other;

    explicit GLRun(const std::string& script = "100000 quit\n") : ScriptedScene(script, false) {
        runtime->runFrame();  // the scene comes on the first turn
        first = texture::ConcreteTexture::fromColor(40, 40, 0xFFCC3344);
        image = std::make_shared<scene::Image>(first);
        scene->root()->addChild(image);
        other = texture::ConcreteTexture::fromColor(40, 40, 0xFF3344CC);
        frames(3);  // what was set up is drawn; from here on the screen is still
    }
    ~GLRun() {
        tween::Juggler::main().purge();
        image.reset();
        first.reset();
        other.reset();
    }
    // Runs frames; the number of them that were drawn.
    int64_t frames(int n) {
        const int64_t before = runtime->framesDrawn();
        for (int i = 0; i < n; ++i) runtime->runFrame();
        return runtime->framesDrawn() - before;
    }
};

}  // namespace

TEST(Redraw, AStillScreenDrawsNothingAndEachChangeBringsItsFrames) {
    GLRun run;
    struct Case {
        const char* name;
        std::function<void(GLRun&)> change;
        int64_t drawnInTwentyFrames;
    };
    const Case cases[] = {
        {"nothing", [](GLRun&) {}, 0},
        {"a property set to the value it has", [](GLRun& r) { r.image->setX(r.image->x()); }, 0},
        {"a changed property", [](GLRun& r) { r.image->setX(r.image->x() + 10); }, 1},
        {"a tween of 0.16 s: ten frames",
         [](GLRun& r) {
             tween::Juggler::main().tween(r.image, 0.16)->animate("alpha", 0.2);
         },
         10},
        {"a delayed call that only waits", [](GLRun&) { tween::Juggler::main().delayedCall(0.1, [] {}); }, 0},
        {"the image hidden", [](GLRun& r) { r.image->setVisible(false); }, 1},
        {"the hidden image moved, faded and given another texture",
         [](GLRun& r) {
             r.image->setX(r.image->x() + 10);
             r.image->setAlpha(0.5);
             r.image->setTexture(r.other);
         },
         0},
        {"the image shown again", [](GLRun& r) { r.image->setVisible(true); }, 1},
        {"the image faded out", [](GLRun& r) { r.image->setAlpha(0); }, 1},
        {"the transparent image moved", [](GLRun& r) { r.image->setX(r.image->x() + 10); }, 0},
        {"the image faded in", [](GLRun& r) { r.image->setAlpha(1); }, 1},
        {"a lost context", [](GLRun& r) { r.scene->renderer()->simulateContextLoss(r.scene->stage()); }, 1},
        {"a texture uploaded again",
         [](GLRun& r) { r.image->texture()->root()->clear(0xFF00FF00); }, 1},
        {"an object added", [](GLRun& r) { r.scene->root()->addChild(std::make_shared<scene::Image>(r.image->texture())); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(run);
        EXPECT_EQ(run.frames(20), c.drawnInTwentyFrames);
    }
}

TEST(Redraw, AScreenshotOfAStillScreenIsAFreshFrame) {
    GLRun run("400 screenshot still\n600 quit\n");
    const int64_t before = run.runtime->framesDrawn();
    EXPECT_EQ(run.runtime->run(), 0);
    EXPECT_EQ(run.runtime->framesDrawn() - before, 2) << "the frames of the screenshot step and of the last frame's picture";
    auto shot = texture::BitmapData::loadPng((run.dir / "shots" / "still.png").string());
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->getPixel32(20, 20) & 0xFFFFFF, 0xCC3344u) << "the frame shows the scene, not an old buffer";
}

// The main loop skips a frame when nothing that shows has changed since the
// last one drawn; such a frame must look exactly like that one. The app is
// walked through the title, the level select, a level with its banner, taps
// and pause popup, and every frame is drawn (headless renderer) whether the
// loop would draw it or not: a frame it would skip must have the fingerprint
// of the last frame it would have drawn (every draw call with its state and
// data, see HeadlessContext), or some change reached the screen unannounced.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/NativeStage.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/BoardCells.h"
#include "support/ShellRig.h"

namespace {

struct FrameCheck {
    testsupport::ShellRig& rig;
    std::string step;
    uint64_t lastDrawn = 0;
    int drawn = 0, skipped = 0;

    // One frame of the loop, drawn whatever the loop would do.
    void frame() {
        rig.frame();
        auto& stage = rig.boot().stage();
        const bool wouldDraw = stage.needsRedraw();
        stage.onRender();
        auto* renderer = platform::render::Renderer::current();
        ASSERT_NE(renderer, nullptr);
        auto* context = dynamic_cast<platform::render::HeadlessContext*>(&renderer->context());
        ASSERT_NE(context, nullptr);
        const uint64_t digest = context->frameDigest();
        if (wouldDraw) {
            ++drawn;
            lastDrawn = digest;
        } else {
            ++skipped;
            EXPECT_EQ(digest, lastDrawn) << step << ": a frame the loop skips differs from the last one it drew";
        }
    }
    void frames(int n) {
        for (int i = 0; i < n && !::testing::Test::HasFailure(); ++i) frame();
    }
};

}  // namespace

TEST(StillFrames, AFrameTheLoopSkipsLooksLikeTheLastOneItDrew) {
    // Fingerprints from the context's start, so the boot's uploads are in them.
    struct Fingerprints {
        Fingerprints() { platform::render::HeadlessContext::setFingerprinting(true); }
        ~Fingerprints() { platform::render::HeadlessContext::setFingerprinting(false); }
    } fingerprints;
    testsupport::ShellRig rig;
    ASSERT_TRUE(rig.booted());
    FrameCheck check{rig};
    check.step = "title";
    check.frames(240);
    ASSERT_TRUE(rig.tap("playButton"));
    check.step = "level select";
    check.frames(240);
    ASSERT_TRUE(rig.tap("level1"));
    check.step = "level 1 and its banner";
    check.frames(480);
    // Taps on the board as it takes them, a cell after another.
    check.step = "level 1 played";
    for (int tap = 0; tap < 12; ++tap) {
        float x = 0, y = 0;
        for (int wait = 0; wait < 300; ++wait) {
            if (rig.boot().stage().locateCell(tap % 6, 3 + tap % 4, x, y) == platform::runtime::BoardCells::Answer::Ready)
                break;
            check.frame();
        }
        rig.tapAt(x, y);
        check.frames(60);
    }
    if (rig.tap("pauseButton")) {
        check.step = "pause popup";
        check.frames(240);
    }
    EXPECT_GT(check.skipped, 0) << "the walk had still frames";
    EXPECT_GT(check.drawn, 0);
    std::printf("frames drawn %d, skipped %d\n", check.drawn, check.skipped);
}

// The script's `tap NAME` through the runtime and the native stage: the
// first visible, touchable object of the name is pressed at its centre; a
// name nobody shows is logged; scripted runs move on the frame clock.
#include <gtest/gtest.h>

#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Button.h"
#include "platform/scene/Sprite.h"
#include "platform/texture/ConcreteTexture.h"
#include "support/ScriptedScene.h"

using namespace platform;

namespace {

struct TapRun : testsupport::ScriptedScene {
    std::vector<int64_t> frameTimes;

    explicit TapRun(const std::string& script) : ScriptedScene(script, true) {
        stage->addEventListener(events::Event::ENTER_FRAME, [this](events::Event&) {
            frameTimes.push_back(runtime::clock().nowMs());
        });
    }
    // A button of that name under `parent`, counting its presses.
    std::shared_ptr<scene::Button> button(scene::DisplayObjectContainer& parent, const std::string& name, float x, float y,
                                          int& presses) {
        auto b = std::make_shared<scene::Button>(texture::ConcreteTexture::fromColor(100, 40, 0xFF336699));
        b->setName(name);
        b->setPosition(x, y);
        b->addEventListener(events::Event::TRIGGERED, [&presses](events::Event&) { ++presses; });
        parent.addChild(b);
        return b;
    }
};

}  // namespace

TEST(TapStep, PressesTheFirstVisibleTouchableObjectOfTheNameAndLogsAMissingOne) {
    log::Capture log;
    TapRun run("100 tap playButton\n200 tap hiddenButton\n300 tap lockedButton\n400 tap noSuchButton\n500 quit\n");
    // The scene exists after the first turn; the taps come later.
    int hidden = 0, locked = 0, first = 0, second = 0, inside = 0;
    run.runtime->runFrame();
    ASSERT_TRUE(run.scene->isStarted());
    scene::Sprite& root = *run.scene->root();
    auto h = run.button(root, "hiddenButton", 0, 0, hidden);
    h->setVisible(false);
    auto lockedParent = std::make_shared<scene::Sprite>();
    root.addChild(lockedParent);
    lockedParent->setTouchable(false);
    run.button(*lockedParent, "lockedButton", 0, 100, locked);
    auto group = std::make_shared<scene::Sprite>();
    group->setPosition(200, 300);
    root.addChild(group);
    run.button(*group, "playButton", 10, 20, first);  // depth first: this one
    run.button(root, "playButton", 0, 600, second);
    run.button(*group, "insideButton", 0, 200, inside);
    EXPECT_EQ(run.runtime->run(), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(locked, 0);
    EXPECT_TRUE(log.contains("tap playButton at (260, 340)")) << "the centre of the button in window pixels";
    for (const char* missing : {"hiddenButton", "lockedButton", "noSuchButton"})
        EXPECT_TRUE(log.contains(std::string("tap: no visible, touchable display object is named ") + missing)) << missing;
}

TEST(TapStep, AScriptedRunMovesOnTheFrameClock) {
    TapRun run("1000 quit\n");
    EXPECT_EQ(run.runtime->run(), 0);
    ASSERT_GE(run.frameTimes.size(), 60u);
    for (size_t i = 0; i < 60; ++i) EXPECT_EQ(run.frameTimes[i], int64_t(double(i) * 1000.0 / 60.0)) << i;
}

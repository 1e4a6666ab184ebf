// A frame at rest allocates nothing. The app is booted in this program on a
// GL window (the offscreen driver when there is no display) and brought to a
// still screen; then whole frames are counted: the loop's turn (timers, posted
// work), the frame events (the game's fixed steps, tweens, the scene's frame)
// and the drawing of the frame (which the loop skips at rest, but which
// draws a frame with something new in the same way), through this program's
// own operator new (CountingNew.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CountingNew.h"
#include "app/AndroidApplicationConfigurator.h"
#include "platform/runtime/BoardCells.h"
#include "platform/runtime/GLWindow.h"
#include "support/BootRig.h"

namespace {

platform::runtime::GLWindow* window() {
    static std::unique_ptr<platform::runtime::GLWindow> w = platform::runtime::GLWindow::open({480, 740, false, true, false});
    return w.get();
}

void frame(testsupport::BootRig& rig) {
    rig.frame();
    rig.stage().onRender();
}

bool tap(testsupport::BootRig& rig, const std::string& name) {
    float x = 0, y = 0;
    if (!rig.stage().locateNamed(name, x, y)) return false;
    rig.stage().onTouch(platform::runtime::TouchPhase::Began, x, y);
    rig.stage().onTouch(platform::runtime::TouchPhase::Ended, x, y);
    return true;
}

struct Screen {
    const char* name;
    int directLevel;  // -1: the app starts at its title
    std::function<bool(testsupport::BootRig&)> reach;
    // Whether the rig shows that screen (after it came to rest).
    std::function<bool(testsupport::BootRig&)> shown;
};

bool boardTakesTaps(testsupport::BootRig&) {
    float x = 0, y = 0;
    return platform::runtime::BoardCells::locate(0, 0, x, y) == platform::runtime::BoardCells::Answer::Ready;
}

}  // namespace

TEST(SteadyFrames, AFrameAtRestAllocatesNothing) {
    ASSERT_NE(window(), nullptr) << "no GL context";
    const Screen screens[] = {
        {"a level under its goal banner", 20, [](testsupport::BootRig&) { return true; },
         [](testsupport::BootRig&) {
             float x = 0, y = 0;
             return platform::runtime::BoardCells::locate(0, 0, x, y) == platform::runtime::BoardCells::Answer::Covered;
         }},
        {"a level in play, the board at rest", 20,
         [](testsupport::BootRig& rig) {
             // The banner stays until it is tapped.
             rig.stage().onTouch(platform::runtime::TouchPhase::Began, 240, 370);
             rig.stage().onTouch(platform::runtime::TouchPhase::Ended, 240, 370);
             return true;
         },
         boardTakesTaps},
        {"the level select", -1, [](testsupport::BootRig& rig) { return tap(rig, "playButton"); },
         [](testsupport::BootRig& rig) {
             float x = 0, y = 0;
             return rig.stage().locateNamed("level1", x, y);
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        testsupport::BootRig rig(ZINTARO_PACKAGE_DIR, 480, 740, {}, true);
        rig.start([&](app::AndroidApplicationConfigurator& c) {
            if (screen.directLevel >= 0) c.setDirectLevel(screen.directLevel, 1);
        });
        ASSERT_TRUE(rig.boot());
        for (int i = 0; i < 600; ++i) frame(rig);  // the boot screen's fade, the first screen's arrival
        ASSERT_TRUE(screen.reach(rig));
        for (int i = 0; i < 600; ++i) frame(rig);  // what the change set going comes to rest
        ASSERT_TRUE(screen.shown(rig));
        allocations::startCounting();
        for (int i = 0; i < 120; ++i) frame(rig);
        EXPECT_EQ(allocations::stopCounting(), 0u) << "allocations in 120 frames at rest";
    }
}

/*
 * Feeds made-up SDL events to a Runtime with a real window and checks what reaches its client.
 * Events wait in SDL's queue until runFrame or run takes them, so a test pushes a batch, runs a
 * frame and compares the recorded calls. The last test reads the window's pixels during drawing to
 * check the clear colour. SetUp opens the runtime and runs one frame before adding the client,
 * which keeps the opening events out of the records.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Runtime.h"
#include "support/RecordingRuntimeClient.h"
#include "support/TempDir.h"

namespace platform::runtime {
namespace {

using testsupport::RecordingRuntimeClient;
using Calls = std::vector<std::string>;

// A runtime with a real (offscreen where there is no display) window; synthetic
// SDL events go through the same queue as the system's.
class WindowedRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchOptions options;
        options.width = 120;
        options.height = 200;
        options.screenshotDir = dir.string();
        options.packageDir = ZINTARO_PACKAGE_DIR;
        options.dataDir = (tmp / "data").string();
        // Zero sets no frame limit, so run() goes on until a quit is requested.
        options.frames = 0;
        runtime = std::make_unique<Runtime>(options);
        runtime->open();
        runtime->runFrame();  // whatever the window system says on opening
        runtime->addClient(&client);
    }
    // The client is declared after the runtime and so would be destroyed first. Dropping the
    // runtime here makes sure it never outlives the client it points to.
    void TearDown() override { runtime.reset(); }

    // SDL copies the event, so a local one is enough. A result of 1 means it was queued; 0 means a
    // filter dropped it.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // state is the mask of buttons held during the move, 0 for none.
    static SDL_Event motion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        return e;
    }
    static SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }

    testsupport::TempDir tmp{"zintaro-runtime-itest"};
    // Built from tmp, so it has to be declared after it.
    std::filesystem::path dir = tmp / "shots";
    std::unique_ptr<Runtime> runtime;
    RecordingRuntimeClient client;
};

TEST_F(WindowedRuntime, MouseIsTheSingleTouchWithHover) {
    client.recordFrames = false;
    push(motion(5, 6, 0));
    // The right button gives no touch, and the second left release further down finds no finger to
    // lift, so seven events become five calls.
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 7, 7));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    push(motion(11, 22, SDL_BUTTON_LMASK));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 24));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 24));
    push(motion(13, 25, 0));
    runtime->runFrame();
    EXPECT_EQ(client.calls, (Calls{"touch hover 5 6", "touch began 10 20", "touch moved 11 22", "touch ended 12 24",
                                   "touch hover 13 25"}));
}

TEST_F(WindowedRuntime, KeysArriveWithGameCodesAndEscapeIsBack) {
    client.recordFrames = false;
    const std::string back = std::to_string(KEY_BACK);
    push(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    push(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1));  // auto-repeat: not a new press
    push(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
    push(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    // SDL's code for this key is 97, the lower-case letter, while the client is given 65, the
    // upper-case one.
    push(keyEvent(SDL_KEYDOWN, SDLK_a));
    // A release is passed on even though no press came before it.
    push(keyEvent(SDL_KEYUP, SDLK_RETURN));
    push(keyEvent(SDL_KEYDOWN, SDLK_F13));  // no code: not delivered
    runtime->runFrame();
    EXPECT_EQ(client.calls, (Calls{"key down " + back, "key up " + back, "key down " + back, "key down 65",
                                   "key up 13"}));
}

TEST_F(WindowedRuntime, FocusResizeAndQuit) {
    client.recordFrames = false;
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The runtime is already inactive by now, so the repeat must not give a second "deactivate".
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The event is merely queued here. size() keeps answering 120 by 200 until the next frame has
    // handled it.
    push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 400));
    int w = 0, h = 0;
    runtime->size(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 200);
    runtime->runFrame();
    EXPECT_EQ(client.calls, (Calls{"deactivate", "activate", "resize 300 400"}));
    EXPECT_FALSE(runtime->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(runtime->run(), 0);
    EXPECT_TRUE(runtime->quitRequested());
    // The frame the quit arrived in was still drawn and is the last frame's screenshot.
    EXPECT_TRUE(std::filesystem::exists(dir / ("frame-" + std::to_string(runtime->frameCount()) + ".png")));
}

TEST_F(WindowedRuntime, ClearsToItsClearColourBeforeTheClientsDraw) {
    runtime->setClearColor(0x336699);
    // Reads a pixel from inside onRender, when the runtime has cleared the window but this client
    // has drawn nothing.
    struct Probe : IRuntimeClient {
        GLWindow* window;
        uint32_t seen = 0;
        void onRender() override { seen = window->readPixels().at(3, 3); }
    } probe;
    probe.window = runtime->window();
    runtime->addClient(&probe);
    runtime->runFrame();
    // The clear colour is given as 0xRRGGBB, and the pixel read back has a full alpha byte after
    // it.
    EXPECT_EQ(probe.seen, 0x336699FFu);
    ASSERT_TRUE(runtime->writeScreenshot((dir / "shot.png").string()));
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

}  // namespace
}  // namespace platform::runtime

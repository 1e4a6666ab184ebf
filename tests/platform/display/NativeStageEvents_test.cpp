// The runtime's app events on the native stage: activate and deactivate, key
// events before the scene, a stopped key kept from the scene, and the
// system's default for a Back key-down that nobody prevented.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/KeyboardEvent.h"
#include "platform/scene/Stage.h"

using namespace platform;

namespace {

// The main loop queue on a manual clock, for the scene's root.
struct MainQueue {
    // Declared before the queue, which is given its address and so must be destroyed first.
    runtime::ManualClock clock;
    runtime::LoopQueue queue{&clock};
    MainQueue() { runtime::LoopQueue::setMain(&queue); }
    ~MainQueue() { runtime::LoopQueue::setMain(nullptr); }
};

// Member order matters: the main queue is installed before the stage and scene are built, and
// taken away only after both are gone. The scene refers to the stage and therefore follows it.
// Listeners capture the rig's address, so a rig has to stay where it was built.
struct StageRig {
    MainQueue main;
    display::NativeStage stage{480, 740, false, ZINTARO_PACKAGE_DIR};
    display::GpuScene scene{stage, 480, 740};
    std::vector<std::string> heard;
    int defaults = 0;

    StageRig() {
        scene.addEventListener(events::Event::ROOT_CREATED, [this](events::Event&) { scene.start(); });
        // The root comes on a turn of the queue, and its event starts the scene. The loop ends as
        // soon as that has happened and gives up after five turns, so a scene that fails to start
        // cannot hang the test.
        for (int i = 0; i < 5 && !scene.isStarted(); ++i) main.queue.runTurn();
        // Counts the runs of the Back default in place of the system's action.
        stage.setBackKeyDefault([this] { ++defaults; });
        for (std::string_view type : {events::Event::ACTIVATE, events::Event::DEACTIVATE})
            stage.addEventListener(type, [this, type](events::Event&) { heard.push_back("stage " + std::string(type)); });
    }
    void onStage(std::string_view type, std::function<void(scene::KeyboardEvent&)> fn) {
        stage.addEventListener(type, [this, fn, type](events::Event& e) {
            // The cast is unchecked, so only keyboard event types may be registered through this
            // helper.
            auto& key = static_cast<scene::KeyboardEvent&>(e);
            heard.push_back("stage " + std::string(type) + " " + std::to_string(key.keyCode()));
            // An empty function is allowed; the event is then only recorded.
            if (fn) fn(key);
        });
    }
    void onScene(std::string_view type) {
        // This is the scene's own stage, a different object from the native stage above, which is
        // why the two prefixes in the record can show the order of delivery.
        scene.stage()->addEventListener(type, [this, type](events::Event& e) {
            heard.push_back("scene " + std::string(type) + " " +
                            std::to_string(static_cast<scene::KeyboardEvent&>(e).keyCode()));
        });
    }
};

}  // namespace

TEST(NativeStageEvents, ActivateAndDeactivateReachTheStage) {
    StageRig rig;
    rig.stage.onDeactivate();
    rig.stage.onActivate();
    EXPECT_EQ(rig.heard, (std::vector<std::string>{"stage deactivate", "stage activate"}));
}

TEST(NativeStageEvents, KeysReachTheStageBeforeTheSceneAndBackRunsTheDefaultUnlessPrevented) {
    const uint32_t back = runtime::KEY_BACK;
    // Preventing and stopping are independent: prevention alone decides whether the default runs,
    // stopping alone whether the scene hears the key. All four combinations are tried for Back,
    // plus a key that has no default.
    struct Case {
        const char* name;
        uint32_t code;
        bool prevent, stop;
        std::vector<std::string> heard;
        int defaults;
    } cases[] = {
        {"Back left alone", back, false, false,
         {"stage keyDown " + std::to_string(back), "scene keyDown " + std::to_string(back)}, 1},
        {"Back prevented and stopped", back, true, true, {"stage keyDown " + std::to_string(back)}, 0},
        {"Back prevented only", back, true, false,
         {"stage keyDown " + std::to_string(back), "scene keyDown " + std::to_string(back)}, 0},
        {"Back stopped only", back, false, true, {"stage keyDown " + std::to_string(back)}, 1},
        {"another key", 'A', false, false, {"stage keyDown 65", "scene keyDown 65"}, 0},
    };
    for (const Case& c : cases) {
        // A new rig for each case starts with an empty record and a zero count.
        StageRig rig;
        rig.onStage(scene::KeyboardEvent::KEY_DOWN, [&c](scene::KeyboardEvent& e) {
            if (c.prevent) e.preventDefault();
            if (c.stop) e.stopPropagation();
        });
        rig.onScene(scene::KeyboardEvent::KEY_DOWN);
        rig.stage.onKey(true, c.code);
        EXPECT_EQ(rig.heard, c.heard) << c.name;
        EXPECT_EQ(rig.defaults, c.defaults) << c.name;
    }
}

TEST(NativeStageEvents, ABackKeyUpRunsNoDefault) {
    StageRig rig;
    rig.onStage(scene::KeyboardEvent::KEY_UP, nullptr);
    // The same key that runs the default when pressed must not run it again on release.
    rig.stage.onKey(false, runtime::KEY_BACK);
    EXPECT_EQ(rig.defaults, 0);
    EXPECT_EQ(rig.heard, (std::vector<std::string>{"stage keyUp " + std::to_string(runtime::KEY_BACK)}));
}

/*
 * Runs the Runtime without a window and checks its frame timing, client list, script playback,
 * touch and focus rules, and start-up. Most tests use a fixture whose sleep function advances a
 * ManualClock, so a run of many seconds finishes at once and its times are exact. A test builds a
 * runtime with make(), adds timers, hooks or a script, calls run() and compares the calls its
 * client recorded. The launch tests at the end build their own runtimes from options and files.
 */
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include "support/RecordingRuntimeClient.h"
#include "support/TempDir.h"
#include "platform/log/Log.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::runtime {
namespace {

using testsupport::RecordingRuntimeClient;
using Calls = std::vector<std::string>;

// A headless runtime on a manual clock whose waits between frames move the clock.
class HeadlessRuntime : public ::testing::Test {
protected:
    // The queue keeps the clock's address, so clock is declared before it. The queue is installed
    // as the main one here, before a test can build a runtime.
    HeadlessRuntime() : queue(&clock) { LoopQueue::setMain(&queue); }
    // Cleared so that the main queue pointer does not outlast the queue member.
    ~HeadlessRuntime() override { LoopQueue::setMain(nullptr); }

    // A frames value of 0 means no limit, and the test must then bring about the quit itself. The
    // client is added after open() and belongs to the fixture, which outlives the returned
    // runtime.
    std::unique_ptr<Runtime> make(int64_t frames) {
        LaunchOptions options;
        options.headless = true;
        options.frames = frames;
        options.packageDir = ZINTARO_PACKAGE_DIR;
        options.dataDir = data.path().string();
        auto runtime = std::make_unique<Runtime>(options, &clock);
        // Without this the manual clock would stand still between frames and no later frame would
        // come due.
        runtime->setSleep([this](int64_t ms) { clock.advance(ms); });
        runtime->open();
        runtime->addClient(&client);
        return runtime;
    }

    testsupport::TempDir data{"zintaro-runtime-data"};
    ManualClock clock;
    LoopQueue queue;
    RecordingRuntimeClient client;
};

TEST_F(HeadlessRuntime, PacesFramesAtSixtyAndDeliversTimersAndTasksBeforeTheFrame) {
    auto runtime = make(5);
    queue.setTimeout(20, [&] { client.calls.push_back("timer 20"); });
    queue.post([&] {
        client.calls.push_back("task");
        queue.post([&] { client.calls.push_back("task posted by task"); });
    });
    EXPECT_EQ(runtime->run(), 0);
    EXPECT_EQ(runtime->frameCount(), 5);
    // Frames begin at 0, 16, 33, 50 and 66 ms, and each entry shows the time since the frame
    // before: 0, 16, 17, 17, 16. The 20 ms timer is therefore seen at 33, ahead of that frame. A
    // task posted by a task waits one frame.
    EXPECT_EQ(client.calls, (Calls{"task", "frame 0", "task posted by task", "frame 16", "timer 20", "frame 17",
                                   "frame 17", "frame 16"}));
    // The clock stops at the start of the fifth frame, so there is no wait after the last one.
    EXPECT_EQ(clock.nowMs(), 66);
}

TEST_F(HeadlessRuntime, AFrameThatRanLongIsReportedAndNotCaughtUp) {
    auto runtime = make(3);
    int frame = 0;
    client.onFrameHook = [&] {
        if (++frame == 1) clock.advance(100);
    };
    runtime->run();
    // The first frame takes 100 ms, so the second starts at once and reports all of it. The third
    // comes 16 ms later: the schedule restarts from the late frame and does not rush through the
    // missed ones.
    EXPECT_EQ(client.calls, (Calls{"frame 0", "frame 100", "frame 16"}));
}

TEST_F(HeadlessRuntime, ClientsAddedOrRemovedDuringAFrameAndQuitFromAClient) {
    auto runtime = make(0);
    RecordingRuntimeClient second, third;
    // The hook runs in both frames. In the first it removes second before that client's turn and
    // adds third, which hears nothing until the next frame. In the second it repeats both calls,
    // and third must still hear that frame just once.
    client.onFrameHook = [&] {
        runtime->removeClient(&second);
        runtime->addClient(&third);
        // frameCount() is still 0 during the first frame, so this asks for the quit in the second,
        // which is completed before run() returns.
        if (runtime->frameCount() == 1) runtime->requestQuit();
    };
    runtime->addClient(&second);
    runtime->run();
    EXPECT_EQ(runtime->frameCount(), 2);
    EXPECT_EQ(client.calls, (Calls{"frame 0", "frame 16"}));
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(third.calls, (Calls{"frame 16"}));
}

TEST_F(HeadlessRuntime, PlaysAScriptOnTheFramesItIsDueAndQuits) {
    auto runtime = make(0);
    // A step plays on the first frame at or after its time, ahead of that frame's call. The steps
    // at 20 play at 33, those at 40 and 50 both play at 50, and the quit at 60 plays at 66, where
    // the frame is still delivered. The hover arrives as a move because the finger is down.
    runtime->setScript(Script::parse("0 down 10 20\n"
                                     "20 move 11.5 21\n"
                                     "20 hover 1 1\n"
                                     "40 up 12 22\n"
                                     "40 back\n"
                                     "50 key 27\n"
                                     "60 quit\n",
                                     "test.script"));
    // Frames begin at 0, 16, 33, 50 and 66 ms.
    runtime->run();
    EXPECT_EQ(client.calls, (Calls{"touch began 10 20", "frame 0", "frame 16", "touch moved 11.5 21",
                                   "touch moved 1 1", "frame 17", "touch ended 12 22",
                                   "key down " + std::to_string(KEY_BACK), "key up " + std::to_string(KEY_BACK),
                                   "key down 27", "key up 27", "frame 17", "frame 16"}));
}

TEST_F(HeadlessRuntime, ACellStepWaitsForTheBoardAndHoldsTheStepsAfterIt) {
    // A client whose board is busy for its first answers, then takes taps at (100 + col, 200 + row).
    struct Board : RecordingRuntimeClient {
        std::vector<BoardCells::Answer> answers;
        BoardCells::Answer locateCell(int col, int row, float& x, float& y) override {
            // Each question uses up one prepared answer; once they are gone the board is always
            // ready.
            const BoardCells::Answer a = answers.empty() ? BoardCells::Answer::Ready : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            calls.push_back("locate " + std::to_string(col) + " " + std::to_string(row));
            x = float(100 + col);
            y = float(200 + row);
            return a;
        }
    } board;
    board.recordFrames = false;
    // The first three answers go to cell 3 4, which is asked again until it is ready and then
    // tapped at 103, 204. The fourth goes to cell 9 9, which is dropped without a touch and does
    // not hold up the rest. Cell 1 2 finds the list empty and is tapped at once.
    board.answers = {BoardCells::Answer::NoBoard, BoardCells::Answer::Busy, BoardCells::Answer::Ready,
                     BoardCells::Answer::OutOfBoard};
    auto runtime = make(0);
    runtime->removeClient(&client);
    runtime->addClient(&board);
    // The first four steps are all due at 0, so the key can come late only because the cell step
    // before it is waiting.
    runtime->setScript(Script::parse("0 cell 3 4\n"
                                     "0 key 65\n"
                                     "0 cell 9 9\n"
                                     "0 cell 1 2\n"
                                     "60 quit\n",
                                     "cells.script"));
    runtime->run();
    EXPECT_EQ(board.calls, (Calls{"locate 3 4", "locate 3 4", "locate 3 4", "touch began 103 204", "touch ended 103 204",
                                  "key down 65", "key up 65", "locate 9 9", "locate 1 2", "touch began 101 202",
                                  "touch ended 101 202"}));
}

// One row of the table below: the answer the board gives throughout the run, and the reason
// expected in the log.
struct CellWaitCase {
    const char* name;
    BoardCells::Answer answer;
    int64_t frames;      // how long the run lasts (60 a second)
    std::string logged;  // the one line about the wait, or "" for none
};
// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// CellWaitCase. Failures then show the row's name and not its raw bytes.
void PrintTo(const CellWaitCase& c, std::ostream* os) { *os << c.name; }

// Joins the headless fixture with the table parameter, so make(), clock and client can be used in
// the TEST_P body.
class CellWaits : public HeadlessRuntime, public ::testing::WithParamInterface<CellWaitCase> {};

TEST_P(CellWaits, ALongWaitIsLoggedOnceWithItsReason) {
    struct Board : RecordingRuntimeClient {
        BoardCells::Answer answer = BoardCells::Answer::Busy;
        BoardCells::Answer locateCell(int, int, float&, float&) override { return answer; }
    } board;
    board.recordFrames = false;
    board.answer = GetParam().answer;
    // Created before the runtime, so that lines logged from its start on are caught.
    log::Capture capture;
    auto runtime = make(GetParam().frames);
    runtime->removeClient(&client);
    runtime->addClient(&board);
    // The quit after the waiting step never comes: the frame limit ends the run.
    runtime->setScript(Script::parse("# a level\n0 cell 3 4\n0 quit\n", "cells.script"));
    runtime->run();
    if (GetParam().logged.empty()) {
        EXPECT_FALSE(capture.contains("has waited"));
    } else {
        EXPECT_EQ(capture.count("cell 3 4 (script line 2) has waited 10 s: " + GetParam().logged +
                                "; the steps after it wait too"),
                  1u);
        // Guards against a second line in other words or at a later time. The "moving" row runs
        // past 20 s, so a message repeated every 10 s would show up here.
        EXPECT_EQ(capture.count("has waited"), 1u);
    }
}

// At 60 frames a second the last of 590 frames starts at 9816 ms, just short of the 10 s mark,
// while 700 frames reach 11650 ms and 1300 reach 21650 ms. The names become part of the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Answers, CellWaits,
    ::testing::Values(CellWaitCase{"short", BoardCells::Answer::Busy, 590, ""},  // 9.8 s: no line yet
                      CellWaitCase{"moving", BoardCells::Answer::Busy, 1300,
                                   "the board is still moving (or the level fading in, or a tutorial bubble coming or closing)"},
                      CellWaitCase{"noBoard", BoardCells::Answer::NoBoard, 700, "no level is on screen"},
                      CellWaitCase{"covered", BoardCells::Answer::Covered, 700,
                                   "a panel lies over the level (a banner or popup that stays until it is tapped)"},
                      CellWaitCase{"ended", BoardCells::Answer::Ended, 700, "the level is over"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRuntime, EachWaitingCellStepCountsItsOwnWait) {
    // Busy for 9 s, then ready; the next step waits for ever.
    struct Board : RecordingRuntimeClient {
        // A local struct cannot reach the fixture's clock, so the time is handed in through this
        // pointer, which must be set before the run.
        int64_t* now = nullptr;
        BoardCells::Answer locateCell(int col, int, float&, float&) override {
            if (col == 1 && *now < 9000) return BoardCells::Answer::Busy;
            return col == 1 ? BoardCells::Answer::Ready : BoardCells::Answer::Covered;
        }
    } board;
    board.recordFrames = false;
    int64_t now = 0;
    board.now = &now;
    // The copy is refreshed in the frame call, after the script has played, so locateCell sees the
    // time of the frame before.
    board.onFrameHook = [&] { now = clock.nowMs(); };
    log::Capture capture;
    // The last of 1200 frames starts at 19983 ms. Cell 1 1 is ready after about 9 s, under the
    // limit; cell 2 2 starts waiting then and passes its own 10 s at about 19 s, shortly before
    // the run ends.
    auto runtime = make(1200);
    runtime->removeClient(&client);
    runtime->addClient(&board);
    runtime->setScript(Script::parse("0 cell 1 1\n0 cell 2 2\n", "cells.script"));
    runtime->run();
    EXPECT_FALSE(capture.contains("cell 1 1 (script line 1) has waited"));
    EXPECT_EQ(capture.count("cell 2 2 (script line 2) has waited 10 s"), 1u);
}

TEST_F(HeadlessRuntime, SingleFingerAndFocusRules) {
    // The frame limit plays no part, since run() is never called; the rules are tested by direct
    // calls.
    auto runtime = make(1);
    runtime->touch(TouchPhase::Moved, 1, 1);  // no finger: a hover
    runtime->touch(TouchPhase::Ended, 1, 1);  // no finger: nothing
    runtime->touch(TouchPhase::Began, 2, 2);
    runtime->touch(TouchPhase::Began, 3, 3);  // one finger only
    runtime->activate();                      // already active: nothing
    runtime->deactivate();                    // lifts the finger first
    runtime->deactivate();
    runtime->activate();
    // The finger is lifted at 2 2, where it went down: the refused second touch at 3 3 must not
    // move it.
    EXPECT_EQ(client.calls, (Calls{"touch hover 1 1", "touch began 2 2", "touch ended 2 2", "deactivate",
                                   "activate"}));
    EXPECT_FALSE(runtime->fingerDown());
    int w = 0, h = 0;
    // Without a window the size comes from the launch options, here their defaults.
    runtime->size(w, h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 740);
}

}  // namespace
}  // namespace platform::runtime

namespace platform::runtime {
namespace {

TEST(RuntimeLaunch, FoldersLaunchParametersAndSettingsOverrideReachTheRuntime) {
    testsupport::TempDir tmp;
    tmp.write("pkg/settings.json", R"({"adAppId": "app-1", "verifyUrl": "https://v.example"})");
    // This file overrides verifyUrl alone, so adAppId has to come through from the package's
    // settings.
    auto mine = tmp.write("mine.json", R"({"verifyUrl": "https://local.example"})");
    LaunchOptions options = CommandLine::parse(std::vector<std::string>{
        "--headless", "--package", (tmp / "pkg").string(), "--data-dir", (tmp / "data").string(), "--settings",
        mine.string(), "--param", "rs=fb", "--param", "debug=1"});
    log::Capture capture;
    Runtime runtime(options);
    runtime.open();
    EXPECT_EQ(runtime.folders().packageDir, (tmp / "pkg").string());
    EXPECT_EQ(runtime.folders().dataDir, (tmp / "data").string());
    EXPECT_EQ(runtime.settings().text("adAppId"), "app-1");
    EXPECT_EQ(runtime.settings().text("verifyUrl"), "https://local.example");
    EXPECT_EQ(runtime.parameters().text("rs"), "fb");
    EXPECT_EQ(runtime.parameters().text("debug"), "1");
    EXPECT_TRUE(capture.contains("package folder " + (tmp / "pkg").string()));
    EXPECT_FALSE(capture.contains("local.example"));  // setting values are not logged
}

TEST(RuntimeLaunch, ABrokenSettingsFileOrScriptStopsTheStart) {
    // Each start below uses a temporary runtime, so nothing carries over from the failed one to
    // the next.
    testsupport::TempDir tmp;
    tmp.write("pkg/settings.json", "{ broken");
    LaunchOptions options;
    options.headless = true;
    options.packageDir = (tmp / "pkg").string();
    options.dataDir = (tmp / "data").string();
    EXPECT_THROW(Runtime(options).open(), SettingsError);
    // Repairs the settings first, so that the script is the remaining reason to fail.
    tmp.write("pkg/settings.json", "{}");
    // "fly" is not a script command. The failure is expected from open() as a RuntimeError, not
    // put off until the step would have played.
    options.script = tmp.write("bad.script", "0 fly 1 2\n").string();
    EXPECT_THROW(Runtime(options).open(), RuntimeError);
}

}  // namespace
}  // namespace platform::runtime

// The first two levels' tutorial played in the built game on a real GL window
// (SDL's offscreen driver on Mesa where there is no display), with the real
// package and a fresh data folder: the title, level 1 with its three
// instructions (the group's move closes the first, the move on the lifted
// corner the second, a tap the third, which ends the level), then level 2 with
// its goal banner and its two instructions, each closed by a tap. The events
// file tells what was shown and how it closed; the local store on SQLite holds
// level 1's score, which unlocks level 2; the screenshots show every
// instruction. A headless run of the same script writes the same tutorial and
// level lines, and a run at 1080 x 1920 shows the first instruction on the
// 2x texture set at the same places of the canvas.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/data/Value.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

// Times from the start of the run; the boot screen covers the game until about 8.2 s.
// Level 1 (seed 1): the lifted group at (3, 3), then the lifted corner (0, 0),
// then the yellow group at (5, 0), which fills the meter.
// `firstOnly`: the run ends once the first instruction's picture is taken.
std::string script(bool shots, bool firstOnly = false) {
    if (firstOnly) return "9000 screenshot fue-1\n9100 quit\n";
    auto shot = [shots](int ms, const char* name) {
        return shots ? std::to_string(ms) + " screenshot " + name + "\n" : std::string();
    };
    return shot(9000, "fue-1") + "9100 cell 3 3\n" + shot(10500, "fue-7") + "10600 cell 0 0\n" +
           "12000 cell 5 0\n" + shot(14000, "fue-9") +
           "14100 tap narrator\n" + shot(17500, "banner") + "17600 tap GoalPanel\n" + shot(19500, "fue-2") +
           "19600 tap narrator\n" + shot(20800, "fue-10") + "20900 tap narrator\n" + shot(21800, "level-2") +
           "22000 quit\n";
}

struct GameRun {
    testsupport::GameOutcome outcome;
    std::vector<Value> events;
};

GameRun run(const testsupport::TempDir& dir, const std::string& name, const std::vector<std::string>& extra, bool shots,
            bool firstOnly = false) {
    const auto settings = dir.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})");
    const auto events = dir / ("events-" + name + ".jsonl");
    std::vector<std::string> args{"--level", "0", "--seed", "1", "--script", dir.write(name + ".script", script(shots, firstOnly)).string(),
                                  "--events", events.string(), "--data-dir", (dir / ("data-" + name)).string(),
                                  "--settings", settings.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    GameRun r;
    r.outcome = testsupport::runGame(args, dir, name + ".log");
    r.events = testsupport::readEvents(events);
    return r;
}

// The tutorial's and the levels' lines, each without its time.
std::vector<std::string> tutorialAndLevelLines(const std::vector<Value>& events) {
    std::vector<std::string> out;
    for (Value e : events) {
        const std::string type = e["type"].str();
        if (type.rfind("fue.", 0) != 0 && type.rfind("level.", 0) != 0) continue;
        e.map().erase("t");
        out.push_back(e.dump());
    }
    return out;
}

using testsupport::ofType;

}  // namespace

TEST(TutorialRun, TheFirstTwoLevelsShowTheirInstructionsAndCloseEachAsItSays) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    testsupport::TempDir dir("zintaro-tutorial");
    const GameRun window = run(dir, "window", {"--screenshot-dir", (dir / "shots").string()}, true);
    ASSERT_EQ(window.outcome.status, 0) << window.outcome.output;

    struct Expected {
        int level, id;
        const char* view;
        const char* text;
        const char* how;
        bool meters;
    };
    const std::vector<Expected> expected = {
        {0, 1, "Level1InstructionView", "TAP a group of tiles\nto clear it!", "move", false},
        {0, 7, "Level1InstructionPowerupView", "Great!\nFill up the meter\nwith YELLOW tiles!", "move", true},
        {0, 9, "Level1InstructionPowerupFilledView", "Aww yeahh.", "tap", true},
        {1, 2, "Level2InstructionView", "Fill up this meter to activate a SPECIAL POWERUP!", "tap", true},
        {1, 10, "Level2InstructionGoalView", "Your goal:\nActivate this powerup!", "tap", true},
    };
    const auto shown = ofType(window.events, "fue.shown");
    const auto closed = ofType(window.events, "fue.closed");
    ASSERT_EQ(shown.size(), expected.size()) << window.outcome.output;
    ASSERT_EQ(closed.size(), expected.size()) << window.outcome.output;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& x = expected[i];
        SCOPED_TRACE("id " + std::to_string(x.id));
        EXPECT_EQ(shown[i]["level"].asInt(), x.level);
        EXPECT_EQ(shown[i]["id"].asInt(), x.id);
        EXPECT_EQ(shown[i]["view"].str(), x.view);
        EXPECT_EQ(shown[i]["text"].str(), x.text);
        EXPECT_EQ(shown[i]["meters"].asBool(), x.meters);
        EXPECT_EQ(closed[i]["id"].asInt(), x.id);
        EXPECT_EQ(closed[i]["how"].str(), x.how);
    }
    // The first instruction lifts the group that holds (3, 3), the second the corner's group: only they take taps.
    EXPECT_EQ(shown[0]["lifted"].dump(), "[[3,3,212.0,308.0],[3,4,212.0,364.0],[4,3,268.0,308.0],[4,4,268.0,364.0]]");
    EXPECT_EQ(shown[1]["lifted"].dump(), "[[0,0,44.0,140.0],[0,1,44.0,196.0],[1,0,100.0,140.0]]");

    // The moves were the three taps; closing the third instruction ended level 1, and level 2 came with its banner.
    const auto moves = ofType(window.events, "move");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0]["cell"].dump(), R"({"col":3,"row":3})");
    EXPECT_EQ(moves[1]["cell"].dump(), R"({"col":0,"row":0})");
    const auto started = ofType(window.events, "level.started");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1]["level"].asInt(), 1);
    const auto ended = ofType(window.events, "level.ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["level"].asInt(), 0);
    std::vector<std::string> order;
    for (const auto& e : window.events) {
        const std::string type = e["type"].str();
        if (type == "fue.shown") order.push_back("fue " + e["id"].dump());
        else if (type == "panel.shown" && e["panel"].str() == "GoalPanel") order.push_back("banner");
        else if (type == "level.started" && e["level"].asInt() > 0) order.push_back("level " + e["level"].dump());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"fue 1", "fue 7", "fue 9", "level 1", "banner", "fue 2", "fue 10"}));
    {
        core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir / "data-window");
        // The first level's best score (stored by index), which makes the second playable.
        EXPECT_GT(ended[0]["score"].asNumber(), 0);
        EXPECT_EQ(store.loadData("highScore_level0").asNumber(), ended[0]["score"].asNumber());
    }

    std::vector<std::string> pictures;
    for (const char* name : {"fue-1", "fue-7", "fue-9", "banner", "fue-2", "fue-10", "level-2"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / "shots" / (std::string(name) + ".png")).string();
        ASSERT_TRUE(fs::exists(path));
        EXPECT_EQ(testsupport::pngSize(path), (std::pair<int, int>{480, 740}));
        pictures.push_back(testsupport::readFile(path));
    }
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i - 1], pictures[i]) << i;

    // Another fresh run of the script, without a window, says the same.
    const GameRun headless = run(dir, "headless", {"--headless"}, false);
    ASSERT_EQ(headless.outcome.status, 0) << headless.outcome.output;
    EXPECT_EQ(tutorialAndLevelLines(headless.events), tutorialAndLevelLines(window.events));
}

TEST(TutorialRun, OnTheLargerTextureSetTheFirstInstructionLiftsTheSameGroupAtTheSamePlaces) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    testsupport::TempDir dir("zintaro-tutorial");
    const GameRun big = run(dir, "big", {"--size", "1080x1920", "--screenshot-dir", (dir / "shots").string()}, true, true);
    ASSERT_EQ(big.outcome.status, 0) << big.outcome.output;
    const auto shown = ofType(big.events, "fue.shown");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0]["id"].asInt(), 1);
    // The 480 x 740 canvas shown 2.25 times as large, centred: 1080 x 1665 from y = 127.5.
    const auto& lifted = shown[0]["lifted"].asList();
    const std::vector<std::pair<double, double>> canvas = {{212, 308}, {212, 364}, {268, 308}, {268, 364}};
    ASSERT_EQ(lifted.size(), canvas.size());
    for (size_t i = 0; i < canvas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lifted[i].asList()[2].asNumber(), canvas[i].first * 2.25, 1.0);
        EXPECT_NEAR(lifted[i].asList()[3].asNumber(), 127.5 + canvas[i].second * 2.25, 1.0);
    }
    const std::string path = (dir / "shots" / "fue-1.png").string();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(testsupport::pngSize(path), (std::pair<int, int>{1080, 1920}));
}

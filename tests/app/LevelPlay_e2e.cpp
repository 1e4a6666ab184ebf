// A level played end to end in the built game on a real GL window (SDL's
// offscreen driver on Mesa where there is no display), with the real
// package: the game opens the level (`--level`), a script taps the goal
// banner away, hovers a group, pauses and resumes, then plays the board
// simulator's game as cell steps, until the goal is met (and, on another
// level, until the moves run out), and leaves through the end-of-level panel:
// Next into the next level after the win, "I'm done." and Menu into level
// select after the loss. The end reaches the events file, the high score the
// local store on SQLite; the screenshots show the banner, the highlighted
// group, the pause popup, the level-complete title and the end panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/data/Value.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

struct Played {
    Value simulated;  // the simulator's game: moves and final
    std::vector<Value> events;
    testsupport::GameOutcome run;
};

// The cell's centre in a 480 x 740 window for a board of `rows` rows.
std::string pixel(int col, int row, int rows) {
    const double d = double(448 / rows);
    return std::to_string(int(16 + (col + 0.5) * d)) + " " + std::to_string(int(112 + (row + 0.5) * d));
}

// Plays the simulator's game of the level; `window`: on a GL window with screenshots, else headless.
// `quitAt` (ms) ends the run; by default it ends a while after the last move.
Played play(const testsupport::TempDir& dir, int level, int seed, int rows, bool window, const std::string& extraSteps = "",
            int64_t quitAt = 0) {
    Played p;
    const auto sim = testsupport::runTool("zintaro-boardsim", "--levels " + std::string(ZINTARO_PACKAGE_DIR) +
                                                               "/assets/config/levels.xml --level " + std::to_string(level) +
                                                               " --seed " + std::to_string(seed) + " --autoplay --json");
    EXPECT_EQ(sim.status, 0) << sim.err;
    p.simulated = Value::parse(sim.out);
    const auto& moves = p.simulated["moves"].asList();
    const Value& first = moves.at(0)["cell"];
    // The boot screen is gone 8 s after the game object; the banner waits for its tap.
    auto shot = [window](int ms, const char* name) {
        return window ? std::to_string(ms) + " screenshot " + name + "\n" : std::string();
    };
    std::string script = shot(8500, "banner") + "8600 tap GoalPanel\n";
    // The third level's remark comes up as the banner goes (about 9.5 s) and takes taps 0.6 s later.
    int t = 9700;
    if (level == 2) {
        script += shot(10300, "remark") + "10400 tap narrator\n";
        t = 10500;
    }
    auto at = [&t](int later) { return std::to_string(t + later); };
    script += at(0) + " hover " + pixel(int(first["col"].asInt()), int(first["row"].asInt()), rows) + "\n";
    script += shot(t + 50, "highlight") + at(100) + " tap pauseButton\n" + shot(t + 800, "pause") + at(900) + " tap resumeBtn\n";
    for (const Value& m : moves)
        script += at(1800) + " cell " + std::to_string(m["cell"]["col"].asInt()) + " " + std::to_string(m["cell"]["row"].asInt()) + "\n";
    script += extraSteps;
    // A move takes well under a second; a won level's title and party about 5 s.
    script += std::to_string(quitAt > 0 ? quitAt : int64_t(t + 1800 + 1000 * int(moves.size()) + 15000)) + " quit\n";
    const auto settings = dir.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})");
    const auto events = dir / ("events-" + std::to_string(level) + ".jsonl");
    std::vector<std::string> args{"--level", std::to_string(level), "--seed", std::to_string(seed), "--script",
                                  dir.write("play.script", script).string(), "--events", events.string(), "--data-dir",
                                  (dir / "data").string(), "--settings", settings.string()};
    if (window) args.insert(args.end(), {"--screenshot-dir", (dir / "shots").string()});
    else args.push_back("--headless");
    p.run = testsupport::runGame(args, dir, "play-" + std::to_string(level) + ".log");
    p.events = testsupport::readEvents(events);
    return p;
}

using testsupport::ofType;

// With ZINTARO_SHOTS_DIR set, the run's pictures are copied there as "level-" + name (the review
// pictures under docs/art).
void keepShots(const testsupport::TempDir& dir, const std::vector<std::string>& names) {
    const char* keep = std::getenv("ZINTARO_SHOTS_DIR");
    if (!keep) return;
    fs::create_directories(keep);
    for (const auto& name : names)
        if (fs::exists(dir / "shots" / (name + ".png")))
            fs::copy_file(dir / "shots" / (name + ".png"), fs::path(keep) / ("level-" + name + ".png"),
                          fs::copy_options::overwrite_existing);
}

// When the end-of-level panel was shown (0 when it never was).
int64_t endPanelShown(const std::vector<Value>& events) {
    for (const auto& e : ofType(events, "panel.shown"))
        if (e["panel"].str() == "GameEndPanel") return e["t"].asInt();
    return 0;
}

// The types of the app's steps from `from` ms on: app states, panels shown and hidden, levels started.
std::vector<std::string> stepsFrom(const std::vector<Value>& events, int64_t from) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e["t"].asInt() < from) continue;
        const std::string type = e["type"].str();
        if (type == "app.state") out.push_back("state " + e["state"].str());
        else if (type == "panel.shown" || type == "panel.hidden") out.push_back(type + " " + e["panel"].str());
        else if (type == "level.started") out.push_back("level " + std::to_string(e["level"].asInt()));
    }
    return out;
}

}  // namespace

TEST(LevelPlay, AWonLevelEndsWithItsHighScoreStoredItsPicturesAndNextStartsTheNextLevel) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    // A headless run of the same script first: on the frame clock it has the same timing, which
    // places the pictures of the last move's end (the title flies in, the party's bombs go) and
    // the taps on the end-of-level panel.
    testsupport::TempDir first("zintaro-play");
    Played pre = play(first, 2, 1, 8, false);
    ASSERT_EQ(pre.run.status, 0) << pre.run.output;
    const auto preMoves = ofType(pre.events, "move");
    ASSERT_GE(preMoves.size(), 2u);
    const int64_t lastTapAfter = preMoves.end()[-2]["t"].asInt();
    const int64_t panelAt = endPanelShown(pre.events);
    ASSERT_GT(panelAt, lastTapAfter) << pre.run.output;
    std::string steps;
    for (int i = 0; i < 10; ++i) steps += std::to_string(lastTapAfter + 1500 + 250 * i) + " screenshot end" + std::to_string(i) + "\n";
    // The stars are in by 2.1 s; Next leaves 0.5 s after its tap, the next level shows behind its loading.
    const int64_t nextAt = std::max(panelAt + 2800, lastTapAfter + 1500 + 250 * 10);
    steps += std::to_string(nextAt - 100) + " screenshot endpanel\n" + std::to_string(nextAt) + " tap nextBtn\n";
    steps += std::to_string(nextAt + 5000) + " screenshot next\n";

    testsupport::TempDir dir("zintaro-play");
    Played p = play(dir, 2, 1, 8, true, steps, nextAt + 5100);
    ASSERT_EQ(p.run.status, 0) << p.run.output;
    const auto ended = ofType(p.events, "level.ended");
    ASSERT_EQ(ended.size(), 1u) << p.run.output;
    EXPECT_EQ(ended[0]["reason"].str(), "GAMEOVER_REASON_WIN");
    const double score = ended[0]["score"].asNumber();
    EXPECT_EQ(score, p.simulated["final"]["score"].asNumber());
    EXPECT_EQ(ofType(p.events, "move").size(), p.simulated["moves"].size());
    EXPECT_EQ(ofType(p.events, "move").back()["t"].asInt(), preMoves.back()["t"].asInt());  // frame for frame
    EXPECT_EQ(endPanelShown(p.events), panelAt);
    std::vector<std::string> shown;
    for (const auto& e : ofType(p.events, "panel.shown"))
        if (e["t"].asInt() <= panelAt) shown.push_back(e["panel"].str());
    // --level goes from the title through level select into the level.
    EXPECT_EQ(shown, (std::vector<std::string>{"IntroPanel", "LevelSelectPanel", "GamePanel", "GoalPanel", "PausePanel",
                                               "GameEndPanel"}));
    // Next: level select, then the next level starts; the panel is gone.
    const auto started = ofType(p.events, "level.started");
    ASSERT_EQ(started.size(), 2u) << p.run.output;
    const auto after = stepsFrom(p.events, nextAt);
    const auto at = [&](const std::string& step) { return std::find(after.begin(), after.end(), step) - after.begin(); };
    const auto levelSelect = at("state LevelsSelectState"), next = at("level " + std::to_string(started[0]["level"].asInt() + 1));
    EXPECT_LT(levelSelect, next) << ::testing::PrintToString(after);
    EXPECT_LT(levelSelect, at("state GamePlayState")) << ::testing::PrintToString(after);
    EXPECT_LT(at("state GamePlayState"), next) << ::testing::PrintToString(after);
    EXPECT_LT(at("panel.hidden GameEndPanel"), long(after.size())) << ::testing::PrintToString(after);
    EXPECT_FALSE(p.run.has("no visible, touchable")) << p.run.output;

    // The end state saved the level's best score; the game data record is whole, lives as they were.
    {
        core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir / "data");
        EXPECT_EQ(store.loadData("highScore_level2").asNumber(), score);
        zintaro::game::settings::DataAccessor::resetInstance();
        auto& data = zintaro::game::settings::DataAccessor::instance();
        data.initialize(zintaro::game::settings::DataAccessor::Services{&store, nullptr, {}});
        EXPECT_EQ(data.playerData()->getNumLivesLeft(), 5);
        zintaro::game::settings::DataAccessor::resetInstance();
    }
    std::vector<std::string> pictures;
    for (const char* name : {"banner", "highlight", "pause", "end0", "end5", "end9", "endpanel", "next"}) {
        const std::string path = (dir / "shots" / (std::string(name) + ".png")).string();
        ASSERT_TRUE(fs::exists(path)) << name;
        EXPECT_EQ(testsupport::pngSize(path), (std::pair<int, int>{480, 740}));
        pictures.push_back(testsupport::readFile(path));
    }
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i - 1], pictures[i]) << i;
    keepShots(dir, {"banner", "highlight", "pause", "endpanel", "next"});
}

// A level without fixed colours shows its colour slots in colours drawn as it is chosen and
// again as it starts: with one seed, two runs must show the very same board.
TEST(LevelPlay, OneSeedAlwaysShowsALevelInTheSameColours) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    std::vector<std::string> pictures;
    for (int run = 0; run < 2; ++run) {
        testsupport::TempDir dir("zintaro-play");
        const auto script = dir.write("look.script", "8600 tap GoalPanel\n9900 screenshot board\n10000 quit\n");
        const auto settings = dir.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})");
        const auto game = testsupport::runGame({"--level", "20", "--seed", "3", "--script", script.string(), "--data-dir",
                                                (dir / "data").string(), "--settings", settings.string(),
                                                "--screenshot-dir", (dir / "shots").string()},
                                               dir, "look.log");
        ASSERT_EQ(game.status, 0) << game.output;
        const auto path = dir / "shots" / "board.png";
        ASSERT_TRUE(fs::exists(path)) << game.output;
        pictures.push_back(testsupport::readFile(path.string()));
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "two runs of one seed showed level 21 differently";
}

TEST(LevelPlay, ALevelLostOnMovesEndsWithoutAHighScoreAndIsGivenUpForLevelSelect) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    testsupport::TempDir first("zintaro-play");
    Played pre = play(first, 3, 3, 8, false);
    ASSERT_EQ(pre.run.status, 0) << pre.run.output;
    const int64_t panelAt = endPanelShown(pre.events);
    ASSERT_GT(panelAt, 0) << pre.run.output;
    // The box is up by 1.1 s: "I'm done.", then Menu.
    const int64_t doneAt = panelAt + 1500, menuAt = doneAt + 700;
    const std::string steps = std::to_string(doneAt - 100) + " screenshot failed\n" + std::to_string(doneAt) +
                              " tap doneButton\n" + std::to_string(menuAt - 100) + " screenshot declined\n" +
                              std::to_string(menuAt) + " tap menuBtn\n" + std::to_string(menuAt + 1500) +
                              " screenshot menu\n";

    testsupport::TempDir dir("zintaro-play");
    Played p = play(dir, 3, 3, 8, true, steps, menuAt + 1600);
    ASSERT_EQ(p.run.status, 0) << p.run.output;
    const auto ended = ofType(p.events, "level.ended");
    ASSERT_EQ(ended.size(), 1u) << p.run.output;
    EXPECT_EQ(ended[0]["reason"].str(), "GAMEOVER_REASON_MOVES_EMPTY");
    EXPECT_EQ(ended[0]["score"].asNumber(), p.simulated["final"]["score"].asNumber());
    EXPECT_EQ(ended[0]["stars"].asInt(), p.simulated["final"]["stars"].asInt());
    core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir / "data");
    EXPECT_TRUE(store.loadData("highScore_level3").isNull());
    EXPECT_EQ(endPanelShown(p.events), panelAt);
    // Menu: level select, no level started, the panel gone.
    const auto after = stepsFrom(p.events, menuAt);
    EXPECT_NE(std::find(after.begin(), after.end(), "state LevelsSelectState"), after.end()) << ::testing::PrintToString(after);
    EXPECT_NE(std::find(after.begin(), after.end(), "panel.hidden GameEndPanel"), after.end()) << ::testing::PrintToString(after);
    EXPECT_EQ(ofType(p.events, "level.started").size(), 1u);
    EXPECT_FALSE(p.run.has("no visible, touchable")) << p.run.output;
    for (const char* name : {"failed", "declined", "menu"}) EXPECT_TRUE(fs::exists(dir / "shots" / (std::string(name) + ".png"))) << name;
    keepShots(dir, {"failed", "declined", "menu"});
}

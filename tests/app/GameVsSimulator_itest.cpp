// The game and the board simulator agree: a game the simulator plays to its
// end, its taps replayed as `cell` steps in the headless game opened on the
// same level with the same seed, gives the same moves (cell, group size,
// running score, moves left) and the same end (score, reason, stars), on the
// tutorial's levels as on the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/data/Value.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

std::string levelFile() { return std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml"; }

// The replay script of a simulated game: the goal banner tapped away (its tap counts from 0.7 s
// after it opens), the narrator tapped for each instruction the simulator closed with a tap before
// the first move or after the last one (each 0.6 s or more after it came), and every tap of the
// simulator as a cell step. An instruction the simulator closed with a tap between two moves is
// closed by one more cell step, on the next move's cell: its scrim takes that tap (the cell step
// waits until the instruction takes taps).
std::string replayScript(int level, const Value& played) {
    const auto& moves = played["moves"].asList();
    std::vector<int> before, after, between;
    for (const Value& e : played["events"].asList()) {
        if (e["type"].str() != "fue.closed" || e["data"]["how"].str() != "tap") continue;
        const int tick = e["tick"].asInt();
        if (tick <= moves.front()["tick"].asInt()) before.push_back(tick);
        else if (tick >= moves.back()["tick"].asInt()) after.push_back(tick);
        else between.push_back(tick);
    }
    int at = level > 0 ? 2500 : 1500;
    std::string script = level > 0 ? "2500 tap GoalPanel\n" : "";
    for (size_t i = 0; i < before.size(); ++i) script += std::to_string(at += (i ? 1000 : 2000)) + " tap narrator\n";
    int previous = moves.front()["tick"].asInt();
    for (const Value& m : moves) {
        const std::string cell = std::to_string(at) + " cell " + std::to_string(m["cell"]["col"].asInt()) + " " +
                                 std::to_string(m["cell"]["row"].asInt()) + "\n";
        const int tick = m["tick"].asInt();
        for (int t : between)
            if (t > previous && t <= tick) script += cell;
        previous = tick;
        script += cell;
    }
    int end = at + 4000 * int(moves.size()) + 2000;
    for (size_t i = 0; i < after.size(); ++i) script += std::to_string(end += 1000) + " tap narrator\n";
    return script + std::to_string(end + 20000) + " quit\n";
}

}  // namespace

TEST(GameVsSimulator, TheSimulatorsGamesReplayedInTheGameGiveTheSameMovesAndEnd) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    struct Case {
        int level, seed;
    };
    // Wins (with their final party) and losses on moves, over several levels and seeds; the
    // tutorial's levels under its rules (level 0 ends where its last instruction closes, level 5
    // calls for an edge powerup after its 9th move and lets only it play, level 6 holds powerups
    // back until two meters have filled).
    for (const Case& c : {Case{0, 1}, Case{0, 2}, Case{2, 1}, Case{2, 2}, Case{3, 1}, Case{5, 1}, Case{5, 4}, Case{6, 1},
                          Case{6, 2}, Case{9, 1}, Case{14, 2}}) {
        const std::string name = "level " + std::to_string(c.level) + " seed " + std::to_string(c.seed);
        SCOPED_TRACE(name);
        const auto sim = testsupport::runTool("zintaro-boardsim", "--levels " + levelFile() + " --level " +
                                                                   std::to_string(c.level) + " --seed " +
                                                                   std::to_string(c.seed) + " --autoplay --json");
        ASSERT_EQ(sim.status, 0) << sim.err;
        const Value played = Value::parse(sim.out);
        const auto& moves = played["moves"].asList();
        ASSERT_FALSE(moves.empty());

        testsupport::TempDir dir("zintaro-versus");
        const auto scriptFile = dir.write("replay.script", replayScript(c.level, played));
        const auto settings = dir.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})");
        const auto events = dir / "events.jsonl";
        const auto run = testsupport::runGame({"--headless", "--level", std::to_string(c.level), "--seed", std::to_string(c.seed),
                                               "--script", scriptFile.string(), "--events", events.string(), "--data-dir",
                                               (dir / "data").string(), "--settings", settings.string()},
                                              dir);
        ASSERT_EQ(run.status, 0) << run.output;

        std::vector<Value> gameMoves, ends;
        for (const Value& e : testsupport::readEvents(events)) {
            if (e["type"].str() == "move") gameMoves.push_back(e);
            if (e["type"].str() == "level.ended") ends.push_back(e);
        }
        // A level the tutorial ends leads to the next one: only the first level's lines count.
        if (!ends.empty()) {
            const double endT = ends[0]["t"].asNumber();
            gameMoves.erase(std::remove_if(gameMoves.begin(), gameMoves.end(), [endT](const Value& m) { return m["t"].asNumber() > endT; }),
                            gameMoves.end());
        }
        ASSERT_EQ(gameMoves.size(), moves.size());
        double score = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            SCOPED_TRACE("move " + std::to_string(i));
            score += moves[i]["scoreGained"].asNumber();
            EXPECT_EQ(gameMoves[i]["cell"], moves[i]["cell"]);
            EXPECT_EQ(gameMoves[i]["groupSize"].asInt(), moves[i]["groupSize"].asInt());
            EXPECT_EQ(gameMoves[i]["movesLeft"].asInt(), moves[i]["movesLeft"].asInt());
            EXPECT_DOUBLE_EQ(gameMoves[i]["score"].asNumber(), score);
        }
        ASSERT_GE(ends.size(), 1u);
        const Value& final = played["final"];
        EXPECT_EQ(ends[0]["level"].asInt(), c.level);
        EXPECT_DOUBLE_EQ(ends[0]["score"].asNumber(), final["score"].asNumber());
        EXPECT_EQ(ends[0]["reason"], final["reason"]);
        EXPECT_EQ(ends[0]["stars"].asInt(), final["stars"].asInt());
    }
}

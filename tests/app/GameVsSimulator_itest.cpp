// The game and the board simulator agree: a game the simulator plays to its
// end, its taps replayed as `cell` steps in the headless game opened on the
// same level with the same seed, gives the same moves (cell, group size,
// running score, moves left) and the same end (score, reason, stars).
#include <gtest/gtest.h>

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

}  // namespace

TEST(GameVsSimulator, TheSimulatorsGamesReplayedInTheGameGiveTheSameMovesAndEnd) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    struct Case {
        int level, seed;
    };
    // Wins (with their final party) and losses on moves, over several levels and seeds.
    for (const Case& c : {Case{2, 1}, Case{2, 2}, Case{3, 1}, Case{9, 1}, Case{14, 2}}) {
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
        // The goal banner first (its tap counts from 0.7 s after it opens), then every tap of the simulator.
        std::string script = c.level > 0 ? "2500 tap GoalPanel\n" : "";
        // The third level opens with a remark that a tap closes (it takes taps 0.6 s after the banner
        // has gone); the board takes taps once its bubble has closed.
        if (c.level == 2) script += "4500 tap narrator\n";
        for (const Value& m : moves)
            script += std::string(c.level == 2 ? "5500" : "2500") + " cell " + std::to_string(m["cell"]["col"].asInt()) + " " + std::to_string(m["cell"]["row"].asInt()) + "\n";
        script += std::to_string(2500 + 4000 * moves.size() + 20000) + " quit\n";
        const auto scriptFile = dir.write("replay.script", script);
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
        ASSERT_EQ(ends.size(), 1u);
        const Value& final = played["final"];
        EXPECT_EQ(ends[0]["level"].asInt(), c.level);
        EXPECT_DOUBLE_EQ(ends[0]["score"].asNumber(), final["score"].asNumber());
        EXPECT_EQ(ends[0]["reason"].str(), final["reason"].str());
        EXPECT_EQ(ends[0]["stars"].asInt(), final["stars"].asInt());
    }
}

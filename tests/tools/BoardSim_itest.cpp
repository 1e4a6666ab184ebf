/*
 * Runs the zintaro-boardsim command line tool and checks its exit status, its JSON or text output
 * and its error messages. Small fixture levels give boards whose cells can be checked exactly,
 * while the packaged levels are used for whole plays and for the tutorial. JSON results are parsed
 * into a Value and read as cells, moves, events and a final record. Given the same arguments and
 * seed the tool must repeat itself, and the expected moves and ticks depend on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

using platform::data::Value;

namespace {
using testsupport::ToolRun;
ToolRun boardsim(const std::string& args) { return testsupport::runTool("zintaro-boardsim", args); }
std::string fixture(const std::string& name) { return std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/" + name; }
}  // namespace

TEST(BoardSimTool, JsonDumpIsOneDocumentWithRowsAndEvents) {
    ToolRun r = boardsim("--levels " + fixture("construction.xml") + " --level 1 --seed 7 --json --dump");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string error;
    Value doc = Value::parse(r.out, &error);
    // All of standard output has to parse as a single document, so a stray log line there fails
    // the test.
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(doc["cols"].asInt(), 4);
    // Rows come first: 3 rows of 4 cells, and at(0).at(1) is row 0, column 1. Taps on the command
    // line use the opposite order, column then row.
    ASSERT_EQ(doc["cells"].size(), 3u);
    ASSERT_EQ(doc["cells"].at(0).size(), 4u);
    const Value& wall = doc["cells"].at(0).at(1);
    EXPECT_EQ(wall["kind"].str(), "wall");
    EXPECT_TRUE(wall["caged"].isTrue());
    EXPECT_EQ(doc["cells"].at(0).at(0)["glass"].asInt(), 1);
    // Counts over the whole board, as a true comparison adds 1, because the mask's position is not
    // what matters here.
    int masks = 0;
    for (const Value& row : doc["cells"].asList())
        for (const Value& cell : row.asList()) masks += cell["kind"].str() == "mask";
    EXPECT_EQ(masks, 1);
    EXPECT_EQ(doc["cells"].at(1).at(1)["iced"].isTrue(), true);
    const Value& first = doc["events"].at(0);
    EXPECT_EQ(first["tick"].asInt(), 0);
    EXPECT_EQ(first["type"].str(), "GridEvent.ADDED_HANG_TILE");
    EXPECT_EQ(first["data"]["col"].asInt(), 0);
    // The dump ends with construction: the first event is at tick 0 and the last one says that the
    // level is built.
    EXPECT_EQ(doc["events"].at(doc["events"].size() - 1)["type"].str(), "LEVEL_CREATED");
    // The same seed gives the same board.
    ToolRun again = boardsim("--levels " + fixture("construction.xml") + " --level 1 --seed 7 --json --dump");
    EXPECT_EQ(again.out, r.out);
}

TEST(BoardSimTool, FallDemoMatchesTheFallTrace) {
    ToolRun r = boardsim("--fall-demo --json");
    ASSERT_EQ(r.status, 0) << r.err;
    Value doc = Value::parse(r.out);
    ASSERT_EQ(doc["ticks"].size(), 16u);
    EXPECT_NEAR(doc["ticks"].at(6)["y"].asNumber(), 41.664, 1e-9);
    // A looser tolerance than above, since the expected value is given to four decimals. It is
    // less than the 56 shown at tick 8, so the tile is moving again after finishAnimating.
    EXPECT_NEAR(doc["ticks"].at(14)["y"].asNumber(), 55.2214, 1e-4);
    EXPECT_EQ(doc["events"].size(), 3u);
    EXPECT_EQ(doc["events"].at(1)["type"].str(), "finishAnimating");
    EXPECT_EQ(doc["events"].at(1)["tick"].asInt(), 8);
    ToolRun text = boardsim("--fall-demo");
    // The text form prints the tick and then the position, so this is the row of tick 8, where the
    // JSON has finishAnimating.
    EXPECT_NE(text.out.find("8     56"), std::string::npos) << text.out;
}

// Status 1 means that the arguments were understood but the level could not be loaded; status 2
// means that the arguments themselves were wrong and the usage is shown.
TEST(BoardSimTool, BadInputExitsNonZeroWithTheLoadError) {
    ToolRun bad = boardsim("--levels " + fixture("bad-specific-tile.xml") + " --level 0 --dump");
    EXPECT_EQ(bad.status, 1);
    // Nothing may reach standard output on failure, so a program reading it never gets half a
    // document.
    EXPECT_TRUE(bad.out.empty());
    // Column 5 is out of range in a grid 3 wide; row 1 would fit its height of 2. The message
    // names the level, the tile and the position so that the file can be corrected.
    EXPECT_NE(bad.err.find("level 0: specific tile 0 at (5, 1) lies outside the 3 x 2 grid"), std::string::npos) << bad.err;
    ToolRun missing = boardsim("--levels /nonexistent.xml --level 0 --dump");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent.xml"), std::string::npos);
    ToolRun index = boardsim("--levels " + fixture("construction.xml") + " --level 9 --dump");
    EXPECT_EQ(index.status, 1);
    EXPECT_NE(index.err.find("level 9 does not exist"), std::string::npos);
    ToolRun usage = boardsim("--level x --dump");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage:"), std::string::npos);
}

TEST(BoardSimTool, AutoplayAndTapsGiveMovesEventsAndAFinalRecord) {
    const std::string levels = std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml";
    for (const char* strategy : {"largest", "first", "random"}) {
        const ToolRun run = boardsim("--levels " + levels + " --level 2 --seed 3 --json --autoplay --strategy " + strategy);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string err;
        Value doc = Value::parse(run.out, &err);
        ASSERT_TRUE(err.empty()) << err;
        // Stops on an empty list, since the first move is read next.
        ASSERT_FALSE(doc["moves"].asList().empty());
        const Value& first = doc["moves"].asList()[0];
        EXPECT_FALSE(first["cell"]["col"].isNull());
        EXPECT_GE(first["groupSize"].asNumber(), 1);
        EXPECT_FALSE(first["movesLeft"].isNull());
        EXPECT_FALSE(doc["events"].asList().empty());
        const std::string reason = doc["final"]["reason"].asString();
        // Stopping at the autoplay move cap is not accepted here: every strategy has to play this
        // level to a real end.
        EXPECT_TRUE(reason == "GAMEOVER_REASON_WIN" || reason == "GAMEOVER_REASON_MOVES_EMPTY" ||
                    reason == "GAMEOVER_REASON_NO_MATCHABLE_TILES")
            << reason;
        EXPECT_GE(doc["final"]["movesUsed"].asNumber(), 1);
        EXPECT_GE(doc["final"]["stars"].asNumber(), 0);
    }
    const ToolRun taps = boardsim("--levels " + levels + " --level 2 --tap 0,0 --tap 3,3 --trace");
    ASSERT_EQ(taps.status, 0) << taps.err;
    EXPECT_NE(taps.out.find("tap 0,0"), std::string::npos);
    EXPECT_NE(taps.out.find("end-of-move pass"), std::string::npos);
    EXPECT_NE(taps.out.find("moves left"), std::string::npos);
    EXPECT_NE(taps.out.find("final score:"), std::string::npos);
    // A tap needs both coordinates and a strategy must be a known one. Just a non-zero status is
    // asked for in these two cases.
    EXPECT_NE(boardsim("--levels " + levels + " --level 2 --tap 1").status, 0);
    EXPECT_NE(boardsim("--levels " + levels + " --level 2 --autoplay --strategy best").status, 0);
    // A missing file gives the load status 1 in a play run too, as it does for a dump.
    EXPECT_EQ(boardsim("--levels /nonexistent.xml --level 0 --autoplay").status, 1);
}

// A play run reports the reason of a level that has ended, whoever ended it: the construction's
// give-up (heard because the run listens from before the level is built), the last move, the goal.
// Autoplay plays a level with a move limit to its end; only a level without one stops at the cap.
TEST(BoardSimTool, PlayRunsReportTheEndReasonWhoeverEndedTheLevel) {
    testsupport::TempDir dir;
    // A board of 4 by 2 cells in two colours with one move and a goal of 100000 points. The goal
    // is set that high so that the move limit ends the level, not a win.
    const std::string oneMove = dir.write("one-move.xml", "<d><L><Level><_nMovesAllowed>1</_nMovesAllowed><_gLayout>\n"
                                                          "0011\n1100\n</_gLayout><Color_0><_nWeight>1</_nWeight></Color_0>"
                                                          "<Color_1><_nWeight>1</_nWeight></Color_1>"
                                                          "<GoalCriteria><_nScore>100000</_nScore></GoalCriteria></Level></L></d>")
                                    .string();
    const std::string obstacles = fixture("obstacles.xml");
    struct Row {
        const char* name;
        std::string args;
        std::vector<std::string> reasons;  // any of them
        // True where the level gave up while being built, before a tap or an autoplay move could
        // count.
        bool builtWithoutAMove;
    };
    const std::vector<Row> rows{
        {"no move once built, autoplay", "--levels " + obstacles + " --level 0 --autoplay", {"GAMEOVER_REASON_NO_MATCHABLE_TILES"}, true},
        {"no move once built, a tap", "--levels " + obstacles + " --level 0 --tap 1,1", {"GAMEOVER_REASON_NO_MATCHABLE_TILES"}, true},
        {"the tap that uses the last move", "--levels " + oneMove + " --level 0 --tap 0,0", {"GAMEOVER_REASON_MOVES_EMPTY"}, false},
        // (The fixture's level 6 is no tutorial level, though the game's tutorial rules level 6 of any file.)
        {"a move limit played out by autoplay", "--levels " + obstacles + " --level 6 --seed 4 --autoplay --no-tutorial",
         {"GAMEOVER_REASON_WIN", "GAMEOVER_REASON_MOVES_EMPTY", "GAMEOVER_REASON_NO_MATCHABLE_TILES"}, false},
        {"no move limit and no goal", "--levels " + obstacles + " --level 7 --autoplay", {"STOPPED_AT_AUTOPLAY_MOVE_CAP"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun json = boardsim(row.args + " --json");
        ASSERT_EQ(json.status, 0) << json.err;
        std::string err;
        Value doc = Value::parse(json.out, &err);
        ASSERT_TRUE(err.empty()) << err;
        const std::string reason = doc["final"]["reason"].asString();
        EXPECT_NE(std::find(row.reasons.begin(), row.reasons.end(), reason), row.reasons.end()) << reason;
        bool gaveUpAtTickZero = false;
        int reshuffles = 0;
        for (const Value& e : doc["events"].asList()) {
            // Just tick 0 counts: the same event at a later tick would come from play, not from
            // construction.
            if (e["type"].str() == "NO_POSSIBLE_MOVES" && e["tick"].asInt() == 0) gaveUpAtTickZero = true;
            if (e["type"].str() == "RESHUFFLE_STARTED" && e["tick"].asInt() == 0) ++reshuffles;
        }
        EXPECT_EQ(gaveUpAtTickZero, row.builtWithoutAMove);
        if (row.builtWithoutAMove) {
            // Construction starts eleven reshuffles before it gives up, all of them at tick 0.
            EXPECT_EQ(reshuffles, 11);
            // Holds for the row with a tap as well: a tap on a level that has already ended is not
            // a used move.
            EXPECT_EQ(doc["final"]["movesUsed"].asInt(), 0);
        }
        // The cap is 300 moves, so a level without a limit or goal stops there and does not run
        // forever.
        if (reason == "STOPPED_AT_AUTOPLAY_MOVE_CAP") EXPECT_EQ(doc["moves"].size(), 300u);
        // The same play without --json, so that both output forms must name the same reason.
        const ToolRun text = boardsim(row.args);
        ASSERT_EQ(text.status, 0) << text.err;
        // The line break is part of the search, so a longer reason that merely starts the same way
        // does not match.
        EXPECT_NE(text.out.find("end reason: " + reason + "\n"), std::string::npos) << text.out;
    }
}

// On the levels whose tutorial has instructions the simulator plays by the
// tutorial's rules unless told not to, as the game does: while an instruction
// that lifts a group is up only that group takes taps, the last instruction
// of level 0 ends it, and level 6 refuses powerup taps until two meters have
// filled. A refused tap is no move.
TEST(BoardSimTool, TheTutorialsLevelsArePlayedByItsRulesUnlessToldNot) {
    const std::string levels = "--levels " + std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml";
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // one.
    auto play = [&](const std::string& args) {
        const ToolRun r = boardsim(levels + " " + args + " --json");
        EXPECT_EQ(r.status, 0) << r.err;
        return Value::parse(r.out);
    };
    // Reduces a play to the cells of its accepted moves, as column and row. Refused taps leave no
    // entry, which is what the comparisons below rely on.
    auto cells = [](const Value& doc) {
        std::vector<std::pair<int, int>> out;
        for (const Value& m : doc["moves"].asList()) out.emplace_back(m["cell"]["col"].asInt(), m["cell"]["row"].asInt());
        return out;
    };
    // Level 0, seed 1: the first instruction lifts the group at (3, 3), the second the one at (0, 0).
    struct TapCase {
        const char* name;
        std::string args;
        std::vector<std::pair<int, int>> moves;
    };
    // By the tutorial's rules the first tap is refused because (3, 3) is lifted, the second is
    // accepted, the third is refused because (0, 0) is lifted now, and the fourth is accepted.
    // Without the rules the first three are moves and the repeated tap on (0, 0) is not.
    const std::string taps = "--level 0 --seed 1 --tap 0,0 --tap 3,3 --tap 5,0 --tap 0,0";
    for (const TapCase& c : {TapCase{"by default", taps, {{3, 3}, {0, 0}}},
                             TapCase{"--tutorial", taps + " --tutorial", {{3, 3}, {0, 0}}},
                             TapCase{"--no-tutorial", taps + " --no-tutorial", {{0, 0}, {3, 3}, {5, 0}}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cells(play(c.args)), c.moves);
    }

    // Level 0 played out: its last instruction, closed by a tap, ends it without a reason.
    const Value first = play("--level 0 --seed 1 --autoplay");
    EXPECT_TRUE(first["final"]["reason"].isNull());
    // Keeps the events whose type begins with "fue." and the completion, in order, as type, id and
    // how. The values are dumped as JSON, so texts keep their quotes and absent values show as
    // null.
    std::vector<std::string> flow;
    for (const Value& e : first["events"].asList())
        if (e["type"].str().rfind("fue.", 0) == 0 || e["type"].str() == "LEVEL_COMPLETED")
            flow.push_back(e["type"].str() + " " + e["data"]["id"].dump() + " " + e["data"]["how"].dump());
    // Instructions 1 and 7 are closed by making the move, 9 by a tap. Completion comes right after
    // that and has neither an id nor a how.
    EXPECT_EQ(flow, (std::vector<std::string>{"fue.shown 1 null", "fue.closed 1 \"move\"", "fue.shown 7 null",
                                              "fue.closed 7 \"move\"", "fue.shown 9 null", "fue.closed 9 \"tap\"",
                                              "LEVEL_COMPLETED null null"}));
    EXPECT_NE(boardsim(levels + " --level 0 --seed 1 --autoplay").out.find("end reason: (none: the tutorial led to the next level)"),
              std::string::npos);

    // Level 6: no powerup tap (a move that costs no move) before the second meter has filled.
    auto powerupTapsBeforeTwoMeters = [](const Value& doc) {
        std::vector<int> fills;
        for (const Value& e : doc["events"].asList())
            if (e["type"].str() == "powerupMeterFilled") fills.push_back(e["tick"].asInt());
        // Starts one above the first move's remainder, so a first move that cost a move is not
        // counted. With remainders 19, 19, 18 this starts at 20, and the second entry alone is
        // taken for a powerup tap.
        int count = 0, before = doc["moves"].at(0)["movesLeft"].asInt() + 1;
        for (const Value& m : doc["moves"].asList()) {
            const int left = m["movesLeft"].asInt();
            // With fewer than two fills the whole play lies before the second one. That test comes
            // first and also keeps fills[1] from being read when it does not exist.
            if (left == before && (fills.size() < 2 || m["tick"].asInt() < fills[1])) ++count;
            before = left;
        }
        return count;
    };
    EXPECT_EQ(powerupTapsBeforeTwoMeters(play("--level 6 --seed 1 --autoplay")), 0);
    // The counter-check with the same seed: without the tutorial, autoplay does tap powerups that
    // early, so the 0 above comes from the rule and not from a lack of attempts.
    EXPECT_GT(powerupTapsBeforeTwoMeters(play("--level 6 --seed 1 --autoplay --no-tutorial")), 0);
}

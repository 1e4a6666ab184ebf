// zintaro-levels as maintainers and CI run it: rate, tune, the report and show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

using platform::data::Value;

namespace {
using testsupport::ToolRun;
ToolRun levelsTool(const std::string& args) { return testsupport::runTool("zintaro-levels/zintaro-levels", args); }
// 1 the first level's tutorial shape, 2 and 4 to 6 easy, 3 not winnable, 7 two meters whose combination is the goal.
std::string fixture() { return std::string(ZINTARO_TESTS_DIR) + "/tools/fixtures/rating.xml"; }

Value json(const ToolRun& r) {
    std::string error;
    Value doc = Value::parse(r.out, &error);
    EXPECT_TRUE(error.empty()) << error << "\n" << r.out;
    return doc;
}
}  // namespace

// The exit status follows the bands: 0 when every rated level is in its band,
// 1 when one is won less often than its floor or leaves a band of the
// campaign, with the reason; with --floors-only (CI's short run) only a floor counts.
TEST(LevelsTool, RateExitsByTheBands) {
    testsupport::TempDir dir("zintaro-levels");
    // Level 5 takes level 4's layout: the campaign's variety band, no floor.
    std::string text = testsupport::readFile(fixture());
    const size_t five = text.find("<_sKey>easy-5</_sKey>");
    text.replace(text.find("##b.##", five), 6, "#.b..#");
    const std::string repeated = dir.write("repeated.xml", text).string();
    struct Case {
        std::string file;
        const char* args;
        int status;
        const char* says;
    };
    for (const Case& c : {Case{fixture(), "--levels 4-5", 0, "every level in its band"},
                          Case{fixture(), "--levels 3-4", 1, "below its floor of 85.0 %"},
                          Case{fixture(), "--levels 3-4 --floors-only", 1, "below its floor of 85.0 %"},
                          Case{repeated, "--levels 4-5", 1, "variety: the same layout as level 4"},
                          Case{repeated, "--levels 4-5 --floors-only", 0, "out of a campaign band"}}) {
        ToolRun r = levelsTool("rate " + c.file + " " + c.args + " --seeds 6 --jobs 2");
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

// rate and tune play the seeds they are given: from --first-seed on, rate
// from 10000 and tune from 0 by default. The game of a seed is the simulator's
// game of that seed.
TEST(LevelsTool, RateAndTunePlayTheirSeeds) {
    struct Case {
        std::string args;
        unsigned long long first;
    };
    for (const Case& c : {Case{"rate " + fixture() + " --levels 4-4 --seeds 2", 10000}, Case{"rate " + fixture() + " --levels 4-4 --seeds 2 --first-seed 3", 3},
                          Case{"tune " + fixture() + " 4 --seeds 2", 0}, Case{"tune " + fixture() + " 4 --seeds 2 --first-seed 7", 7}}) {
        ToolRun r = levelsTool(c.args + " --jobs 2 --json");
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(json(r)["firstSeed"].asNumber(), double(c.first)) << c.args;
    }
    ToolRun one = levelsTool("rate " + fixture() + " --levels 4-4 --first-seed 5 --seeds 1 --weak none --json");
    ASSERT_EQ(one.status, 0) << one.err;
    const Value rated = json(one);
    EXPECT_EQ(rated["weakStrategy"].str(), "");
    ToolRun sim = testsupport::runTool("zintaro-boardsim", "--levels " + fixture() + " --level 3 --seed 5 --autoplay --strategy goal --json");
    ASSERT_EQ(sim.status, 0) << sim.err;
    EXPECT_EQ(rated["levels"].at(0)["score"]["p50"].asNumber(), json(sim)["final"]["score"].asNumber());
}

// Per level: win rate, moves, score percentiles, stars, end reasons; the first
// level ends where its tutorial's last instruction comes, with its checks held
// on every seed; level 7 is won by the combination its tutorial waits for.
TEST(LevelsTool, RateJsonCarriesTheFiguresAndTheTutorial) {
    ToolRun r = levelsTool("rate " + fixture() + " --levels 1-7 --seeds 8 --jobs 3 --json");
    ASSERT_EQ(r.status, 1) << r.err;  // level 3 cannot be won (and 6 lacks its tutorial shape)
    Value doc = json(r);
    ASSERT_EQ(doc["levels"].size(), 7u);
    const Value& first = doc["levels"].at(0);
    EXPECT_EQ(first["reasons"]["TUTORIAL_NEXT_LEVEL"].asInt(), 8);
    EXPECT_DOUBLE_EQ(first["winRate"].asNumber(), 1.0);
    for (const auto& [name, tally] : first["checks"].asMap()) {
        EXPECT_EQ(tally["passed"].asInt(), 8) << name;
    }
    EXPECT_TRUE(first["inBand"].isTrue());
    const Value& easy = doc["levels"].at(1);
    EXPECT_EQ(easy["games"].asInt(), 8);
    EXPECT_LE(easy["score"]["p10"].asNumber(), easy["score"]["p50"].asNumber());
    EXPECT_LE(easy["score"]["p50"].asNumber(), easy["score"]["p90"].asNumber());
    EXPECT_EQ(easy["stars"].at(3).asInt(), easy["wins"].asInt());
    const Value& hopeless = doc["levels"].at(2);
    EXPECT_EQ(hopeless["wins"].asInt(), 0);
    EXPECT_EQ(hopeless["reasons"]["GAMEOVER_REASON_MOVES_EMPTY"].asInt(), 8);
    EXPECT_FALSE(hopeless["inBand"].isTrue());
    const Value& combination = doc["levels"].at(6);
    EXPECT_EQ(combination["reasons"]["GAMEOVER_REASON_WIN"].asInt(), 8);
    EXPECT_TRUE(combination["inBand"].isTrue());
}

// The report holds the command that regenerates it, the seeds, the verdict and
// the bands (the lint's errors at the rated levels among them), the
// zones, the end of the regular levels, the first appearances, the tutorial
// checks and one row per level with both players' win rates; the curve is
// drawn beside it and shown in it.
TEST(LevelsTool, RateWritesTheReportAndTheCurve) {
    testsupport::TempDir dir("zintaro-levels");
    const std::string report = (dir / "rating.md").string(), curve = (dir / "curve.png").string();
    const std::string args = "rate " + fixture() + " --levels 1-2 --seeds 3 --jobs 2 --report " + report + " --curve " + curve;
    ToolRun r = levelsTool(args);
    ASSERT_EQ(r.status, 1) << r.out << r.err;  // level 2 lacks its tutorial shape
    const std::string text = testsupport::readFile(report);
    for (const std::string part : std::vector<std::string>{"# Level rating", "seeds 10000 to 10002", "Regenerate with `zintaro-levels " + args + "`",
                                   "**1 of 9 bands do not hold: lint.**", "level 2 (index 1): level 2 has one Col or Row meter", "## Bands", "## Zones", "## First appearances", "## Tutorial checks",
                                   "## Levels", "![Win rate by level, both players](curve.png)", "| `random` |",
                                   "| masks \"b\" \"B\" \"c\" | 4 |", "| 1 | 0 | tutorial | none |", "| 2 | 0 | tutorial | score 200 |"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    EXPECT_EQ(testsupport::pngSize(curve), (std::pair<int, int>{1400, 560}));
}

// The move limit is the shortest that reaches the target (the win rate never
// falls as the limit grows), the stars rise, and ST_1 is at or below every
// winning score; a level without a limit gets stars only.
TEST(LevelsTool, TuneFindsTheMoveLimitAndTheStars) {
    ToolRun r = levelsTool("tune " + fixture() + " 7 --target 0.5 --seeds 8 --jobs 2 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    Value doc = json(r);
    const int moves = int(doc["movesAllowed"].asInt());
    double last = 0;
    for (const Value& p : doc["curve"].asList()) {
        EXPECT_GE(p["winRate"].asNumber(), last);
        last = p["winRate"].asNumber();
        if (p["moves"].asInt() == moves - 1) EXPECT_LT(p["winRate"].asNumber(), 0.5);
        if (p["moves"].asInt() == moves) EXPECT_GE(p["winRate"].asNumber(), 0.5);
    }
    EXPECT_TRUE(doc["reached"].isTrue());
    const Value& st = doc["starThresholds"];
    EXPECT_LT(st.at(0).asInt(), st.at(1).asInt());
    EXPECT_LT(st.at(1).asInt(), st.at(2).asInt());
    EXPECT_LE(st.at(0).asNumber(), doc["lowestWinningScore"].asNumber());
    EXPECT_NE(doc["xml"].str().find("<_nMovesAllowed>" + std::to_string(moves) + "</_nMovesAllowed>"), std::string::npos);

    ToolRun unlimited = levelsTool("tune " + fixture() + " 1 --seeds 4 --jobs 2");
    ASSERT_EQ(unlimited.status, 0) << unlimited.err;
    EXPECT_EQ(unlimited.out.find("_nMovesAllowed"), std::string::npos) << unlimited.out;
    EXPECT_NE(unlimited.out.find("<StarThresholds><ST_1>"), std::string::npos) << unlimited.out;
}

// Bad input: a broken file names itself and its fault (exit 1), bad
// arguments give the usage (exit 2).
TEST(LevelsTool, BadFilesAndArguments) {
    testsupport::TempDir dir("zintaro-levels");
    const auto broken = dir.write("broken.xml", "<data><Levels><Level><_gLayout>00</_gLayout></Level></Levels></data>");
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    for (const Case& c : {Case{"lint " + broken.string(), 1, broken.string() + ": level 0: missing required element Color_0"},
                          Case{"rate " + broken.string(), 1, "missing required element Color_0"},
                          Case{"tune " + fixture() + " 8", 2, "does not exist: the file holds levels 1 to 7"},
                          Case{"rate " + fixture() + " --seeds 0", 2, "--seeds takes"},
                          Case{"rate " + fixture() + " --strategy best", 2, "--strategy takes"},
                          Case{"rate " + fixture() + " --weak best", 2, "--weak takes"},
                          Case{"rate " + fixture() + " --first-seed -1", 2, "--first-seed takes"},
                          Case{"tune " + fixture() + " 2 --first-seed x", 2, "--first-seed takes"},
                          Case{"rate " + fixture() + " --levels 1-2 --seeds 1 --curve /nonexistent/dir/c.png", 1, "cannot write the picture"},
                          Case{"tune " + fixture() + " 2 --target 1.5", 2, "--target takes"},
                          Case{"show " + fixture() + " 2", 2, "show needs --png"},
                          Case{"fly", 2, "unknown command fly"}}) {
        ToolRun r = levelsTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

// The start board as a PNG, drawn by the board viewer beside the tool; a
// level the file does not hold is refused before the viewer starts.
TEST(LevelsTool, ShowDrawsTheStartBoard) {
    testsupport::TempDir dir("zintaro-levels");
    const std::string png = (dir / "level-2.png").string();
    ToolRun r = levelsTool("show " + fixture() + " 2 --seed 4 --png " + png);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = testsupport::readFile(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    ToolRun missing = levelsTool("show " + fixture() + " 9 --png " + (dir / "none.png").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
}

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/Value.h"

using platform::data::Value;

namespace {
struct ToolRun {
    int status = -1;
    std::string out, err;
};
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
ToolRun boardsim(const std::string& args) {
    const std::string base = std::string(ZINTARO_BINARY_DIR) + "/boardsim_itest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string cmd = std::string(ZINTARO_BINARY_DIR) + "/tools/zintaro-boardsim " + args + " >" + base + ".out 2>" + base + ".err";
    ToolRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}
std::string fixture(const std::string& name) { return std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/" + name; }
}  // namespace

TEST(BoardSimTool, JsonDumpIsOneDocumentWithRowsAndEvents) {
    ToolRun r = boardsim("--levels " + fixture("construction.xml") + " --level 1 --seed 7 --json --dump");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string error;
    Value doc = Value::parse(r.out, &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(doc["cols"].asInt(), 4);
    ASSERT_EQ(doc["cells"].size(), 3u);
    ASSERT_EQ(doc["cells"].at(0).size(), 4u);
    const Value& wall = doc["cells"].at(0).at(1);
    EXPECT_EQ(wall["kind"].str(), "wall");
    EXPECT_TRUE(wall["caged"].isTrue());
    EXPECT_EQ(doc["cells"].at(0).at(0)["glass"].asInt(), 1);
    int masks = 0;
    for (const Value& row : doc["cells"].asList())
        for (const Value& cell : row.asList()) masks += cell["kind"].str() == "mask";
    EXPECT_EQ(masks, 1);
    EXPECT_EQ(doc["cells"].at(1).at(1)["iced"].isTrue(), true);
    const Value& first = doc["events"].at(0);
    EXPECT_EQ(first["tick"].asInt(), 0);
    EXPECT_EQ(first["type"].str(), "GridEvent.ADDED_HANG_TILE");
    EXPECT_EQ(first["data"]["col"].asInt(), 0);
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
    EXPECT_NEAR(doc["ticks"].at(14)["y"].asNumber(), 55.2214, 1e-4);
    EXPECT_EQ(doc["events"].size(), 3u);
    EXPECT_EQ(doc["events"].at(1)["type"].str(), "finishAnimating");
    EXPECT_EQ(doc["events"].at(1)["tick"].asInt(), 8);
    ToolRun text = boardsim("--fall-demo");
    EXPECT_NE(text.out.find("8     56"), std::string::npos) << text.out;
}

TEST(BoardSimTool, BadInputExitsNonZeroWithTheLoadError) {
    ToolRun bad = boardsim("--levels " + fixture("bad-specific-tile.xml") + " --level 0 --dump");
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.empty());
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

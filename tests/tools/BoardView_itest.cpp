// zintaro-boardview: a level of a level file drawn with the real views on the
// offscreen GL driver; counters, review pictures and refused input.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {
using testsupport::pngSize;
using testsupport::ToolRun;
// Runs zintaro-boardview with one argument string and returns the exit status and captured text on
// which the tests below judge it. Accepted runs write their pictures into a TempDir of the test,
// where pngSize and readFile pick them up. Refused runs are judged by status and by a phrase in
// err.
ToolRun boardview(const std::string& args) { return testsupport::runTool("zintaro-boardview", args); }
std::string fixture(const std::string& name) { return std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/" + name; }

TEST(BoardViewTool, AtRestTheFrameWithItsBackdropDrawsInAtMostFourCalls) {
    testsupport::TempDir dir;
    const std::string shot = (dir / "rest.png").string();
    ToolRun r = boardview("--levels " + fixture("views.xml") + " --level 0 --stats --screenshot " + shot);
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    // The counters must stand side by side in this order, because m[1] is read as draw calls and
    // m[2] as quads. The match refers into r.out, so r has to outlive m.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(drawCalls=(\d+) quads=(\d+))"))) << r.out;
    EXPECT_LE(std::stoi(m[1]), 4);
    EXPECT_GE(std::stoi(m[1]), 2) << "the backdrop has an atlas of its own";
    // More than 162 quads are wanted, which is 81 squares plus 81 tiles.
    EXPECT_GT(std::stoi(m[2]), 81 * 2) << "placemat squares and tiles";
    EXPECT_EQ(pngSize(shot), (std::pair{480, 740}));
}

TEST(BoardViewTool, EachTapPlaysToRestAndTheWindowSizeIsTheScreenshots) {
    testsupport::TempDir dir;
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    // Taken at the same size as the second run, so that the window size cannot be what makes the
    // two pictures differ.
    ASSERT_EQ(boardview("--levels " + fixture("views.xml") + " --level 0 --size 360x640 --screenshot " + before).status, 0);
    ToolRun r = boardview("--levels " + fixture("views.xml") + " --level 0 --size 360x640 --tap 1,0 --tap 9,9 --stats "
                          "--screenshot " + after);
    ASSERT_EQ(r.status, 0) << r.err;
    // The tap at 9,9 finds no tile, yet the status above is 0: such a tap is reported on err and
    // the run goes on to its screenshot.
    EXPECT_NE(r.err.find("no tile at 9,9"), std::string::npos) << r.err;
    // Compares the whole files byte for byte. It shows that the tap at 1,0 changed the picture,
    // not what changed in it.
    EXPECT_NE(testsupport::readFile(before), testsupport::readFile(after));
    EXPECT_EQ(pngSize(after), (std::pair{360, 640}));
}

TEST(BoardViewTool, ABadLevelFileOrArgumentsAreRefusedWithTheReason) {
    testsupport::TempDir dir;
    const auto broken = dir.write("broken.xml", "<data><Levels><Level><_gLayout>");
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    // Status 1 stands for a level file or level number that cannot be used, status 2 for arguments
    // that are wrong in themselves. A new case has to keep to that split.
    const Case cases[] = {
        {"--levels " + broken.string() + " --level 0 --screenshot x.png", 1, broken.string()},
        {"--levels " + (dir / "missing.xml").string() + " --level 0 --screenshot x.png", 1, "missing.xml"},
        {"--levels " + fixture("views.xml") + " --level 5 --screenshot x.png", 1, "level 5 does not exist"},
        {"--levels " + fixture("views.xml") + " --level 0", 2, "--screenshot"},
        {"--levels " + fixture("views.xml") + " --level 0 --tap 1 --screenshot x.png", 2, "COL,ROW"},
        {"--levels " + fixture("views.xml") + " --level 0 --size 10x10 --screenshot x.png", 2, "--size"},
        {"--frobnicate", 2, "unknown option"},
    };
    for (const auto& c : cases) {
        ToolRun r = boardview(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace

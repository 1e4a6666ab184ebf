// zintaro-atlasview on real GL (the offscreen driver where there is no display).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/ToolRun.h"

namespace {
using testsupport::ToolRun;
ToolRun atlasview(const std::string& args) { return testsupport::runTool("zintaro-atlasview", args); }
}  // namespace

// Every cycle loads both atlases of a set, draws a region and removes them:
// afterwards no GPU texture is left.
TEST(AtlasViewTool, CyclesOfEitherSetLeaveNoTextureBehind) {
    struct Case {
        int set;
        int cycles;
    };
    // Both sets are run with different cycle counts, so a fixed number of output lines could not
    // satisfy both.
    for (const Case& c : {Case{1, 3}, Case{2, 2}}) {
        ToolRun r = atlasview("--set " + std::to_string(c.set) + " --cycles " + std::to_string(c.cycles));
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::string line;
        int k = 0;
        const std::regex shape(R"(cycle=(\d+) liveTextures=(\d+) rssMB=\d+)");
        const std::regex summary(R"(cycles=(\d+) firstMB=\d+ lowestMB=\d+ highestMB=\d+ spread=\d+\.\d%)");
        bool summed = false;
        while (std::getline(lines, line)) {
            std::smatch m;
            // The summary is tried first. The patterns must match the whole line, and "cycles="
            // differs from "cycle=", so neither can accept the other's line.
            if (std::regex_match(line, m, summary)) {
                EXPECT_EQ(std::stoi(m[1]), c.cycles);
                summed = true;
                continue;
            }
            EXPECT_FALSE(summed) << "the summary comes last";
            // Has to stop on a mismatch: the groups read below would be empty and stoi would
            // throw.
            ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
            // Cycles are numbered from 1 without gaps or repeats.
            EXPECT_EQ(std::stoi(m[1]), ++k) << "set " << c.set;
            EXPECT_EQ(m[2], "0") << "set " << c.set << ", " << line;
        }
        // Catches a run that stops early, which the checks inside the loop cannot see.
        EXPECT_EQ(k, c.cycles) << "one line per cycle, set " << c.set;
        EXPECT_TRUE(summed) << "and a summary of the resident memory";
    }
}

// Covers an unknown set, an option that does not go with a set, a negative count and a missing
// count.
TEST(AtlasViewTool, BadArgumentsShowTheUsage) {
    for (const char* args : {"--set 3 --cycles 2", "--set 1 --cycles 2 --prefix fx", "--set 1 --cycles -1", "--set 1"}) {
        ToolRun r = atlasview(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: zintaro-atlasview"), std::string::npos) << args;
    }
}

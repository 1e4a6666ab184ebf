// zintaro-hudview: a level with its HUD drawn on the offscreen GL driver at
// the texture set the window calls for; refused input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {
using testsupport::pngSize;
using testsupport::ToolRun;
// Runs zintaro-hudview and returns its status and text for both tests. One draws a level of the
// package's own level file at two window sizes and measures the pictures, the other feeds broken
// files and wrong arguments and looks for the reason in err. Status 1 is for a level file that
// cannot be used and 2 for arguments.
ToolRun hudview(const std::string& args) { return testsupport::runTool("zintaro-hudview", args); }
std::string levels() { return std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml"; }

TEST(HudViewTool, DrawsTheLevelWithItsHudAtEitherTextureSet) {
    testsupport::TempDir dir;
    struct Case {
        std::string size;
        std::pair<int, int> shot;
    };
    for (const Case& c : {Case{"480x740", {480, 740}}, Case{"1080x1920", {1080, 1920}}}) {
        // The size is part of the file name, so the second run cannot pass on the picture of the
        // first.
        const std::string shot = (dir / (c.size + ".png")).string();
        ToolRun r = hudview("--levels " + levels() + " --level 5 --size " + c.size + " --screenshot " + shot);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pngSize(shot), c.shot);
    }
}

TEST(HudViewTool, ABadLevelFileOrArgumentsAreRefusedWithTheReason) {
    testsupport::TempDir dir;
    const auto broken = dir.write("broken.xml", "<data><Levels><Level><_gLayout>");
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    // The two --frobnicate rows fix an order: an option without a value is refused for that before
    // its name is looked at, and the name is called unknown only once a value follows.
    const Case cases[] = {
        {"--levels " + broken.string() + " --level 0 --screenshot x.png", 1, broken.string()},
        {"--levels " + (dir / "missing.xml").string() + " --level 0 --screenshot x.png", 1, "missing.xml"},
        {"--levels " + levels() + " --level 0 --set 3 --screenshot x.png", 2, "--set"},
        {"--levels " + levels() + " --level 0", 2, "--screenshot"},
        {"--frobnicate", 2, "needs a value"},
        {"--frobnicate x", 2, "unknown option"},
    };
    for (const auto& c : cases) {
        ToolRun r = hudview(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace

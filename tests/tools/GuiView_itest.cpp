// zintaro-guiview: layouts and fonts shown on the offscreen GL driver, and
// layouts that cannot be built.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/texture/BitmapData.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {
using testsupport::ToolRun;
// Runs zintaro-guiview and hands back its status and text. The first test shows layouts and fonts
// from the default package and measures the pictures; the second points the tool at an OwnPackage
// holding one faulty layout and expects the error to name the file and the fault. Status 1 stands
// for a layout that cannot be found or built, 2 for arguments that are refused.
ToolRun guiview(const std::string& args) { return testsupport::runTool("zintaro-guiview", args); }

// A package of the real atlases and fonts plus one layout file of our own.
struct OwnPackage {
    // Declared as a member so that the folder lasts as long as the package object; the tool reads
    // from it while the object is in scope.
    testsupport::TempDir dir{"zintaro-guiview"};
    explicit OwnPackage(const std::string& layout) {
        // Has to come before the link, because create_directory_symlink does not create parent
        // folders. The gui folder is left to dir.write.
        std::filesystem::create_directories(dir / "assets/config");
        // Linking brings in the real atlases without copying them, so a case fails on its layout
        // text and not for want of textures.
        std::filesystem::create_directory_symlink(std::filesystem::path(ZINTARO_PACKAGE_DIR) / "assets/textures",
                                                  dir / "assets/textures");
        dir.write("assets/config/gui/own.xml", layout);
    }
};
}  // namespace

TEST(GuiViewTool, ShowsALayoutAtBothTextureSets) {
    struct Case {
        const char* layout;
        const char* size;
        int width, height;
        const char* set;
    };
    // An empty size leaves the tool at its default window, expected to be 480x740 with set 1; the
    // 1080x1920 window has to switch to set 2.
    for (const Case& c : {Case{"pause_popup", "", 480, 740, "of set 1"},
                          Case{"level_completed", "--size 1080x1920", 1080, 1920, "of set 2"}}) {
        SCOPED_TRACE(c.layout);
        testsupport::TempDir out;
        std::string shot = (out / "shot.png").string();
        ToolRun r = guiview(std::string("--layout ") + c.layout + " " + c.size + " --screenshot " + shot);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.set), std::string::npos) << r.out;
        std::string error;
        auto png = platform::texture::BitmapData::loadPng(shot, &error);
        ASSERT_TRUE(png) << error;
        EXPECT_EQ(png->width(), c.width);
        EXPECT_EQ(png->height(), c.height);
        // The plate covers the middle of the screen: a light, opaque colour.
        uint32_t middle = png->getPixel32(c.width / 2, c.height / 2 + c.height / 10);
        // The point lies a tenth of the height below the centre: (240, 444) in the 480x740 picture
        // and (540, 1152) in the 1080x1920 one. Only the colour byte at bits 16 to 23 is tested,
        // and it has to be above 150.
        EXPECT_GT((middle >> 16) & 0xFF, 150u) << std::hex << middle;
    }
    testsupport::TempDir out;
    ToolRun fonts = guiview("--fonts --screenshot " + (out / "fonts.png").string());
    EXPECT_EQ(fonts.status, 0) << fonts.err;
}

TEST(GuiViewTool, LayoutsThatCannotBeBuiltExitWithTheFileNamed) {
    struct Case {
        const char* name;
        std::string layout;
        const char* error;
    };
    // The three texts fail at later and later stages: reading the XML, finding the region, and
    // checking a number. From the second on, the message also names the element and the offending
    // value.
    const Case cases[] = {
        {"not XML", "this is not a layout", "assets/config/gui/own.xml: not XML"},
        {"a region in no atlas",
         R"(<ui><menu id="0"><menudata><uiElement name="x" texture="nowhere" x="0" y="0" scaleX="1" scaleY="1" rotation="0"/></menudata></menu></ui>)",
         "assets/config/gui/own.xml: uiElement \"x\": region \"nowhere\" is in no loaded atlas"},
        {"a number out of range",
         R"(<ui><menu id="0"><menudata><uiElement name="x" texture="back_small" x="1e12" y="0" scaleX="1" scaleY="1" rotation="0"/></menudata></menu></ui>)",
         "assets/config/gui/own.xml: uiElement \"x\": x \"1e12\" is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnPackage package(c.layout);
        testsupport::TempDir out;
        // The name "own" matches the own.xml that OwnPackage writes, and --package makes the tool
        // look there instead of in its default package.
        ToolRun r = guiview("--layout own --package " + package.dir.path().string() + " --screenshot " +
                            (out / "shot.png").string());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // A refused layout must not leave a picture behind that could pass for a result.
        EXPECT_FALSE(std::filesystem::exists(out / "shot.png"));
    }
    // A missing layout, and names that would leave the layout folder.
    testsupport::TempDir out;
    ToolRun missing = guiview("--layout nowhere --screenshot " + (out / "x.png").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("assets/config/gui/nowhere.xml"), std::string::npos) << missing.err;
    // A name with "../" is refused as a bad argument with status 2. Were it looked up as a file,
    // it would end like the unknown layout above, with status 1.
    EXPECT_EQ(guiview("--layout ../levels --screenshot " + (out / "x.png").string()).status, 2);
    // Neither --layout nor --fonts is given, so there is nothing to show and the arguments are
    // refused.
    EXPECT_EQ(guiview("--screenshot " + (out / "x.png").string()).status, 2);
}

// The built game started as a person or CI starts it: the headless smoke run,
// a real window (offscreen driver) scripted through the boot with screenshots,
// identical event files from two runs of one script, and the start-up faults
// that end a run with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "platform/data/Value.h"
#include "platform/texture/BitmapData.h"
#include "support/BootRig.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

using Outcome = testsupport::GameOutcome;
using testsupport::runGame;

// The events of an events file, one object a line.
std::vector<Value> events(const fs::path& file) { return testsupport::readEvents(file); }

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    }
    // Without a telemetry server, so the event files of two runs match (the
    // analytics events carry fresh ids).
    std::vector<std::string> base(const fs::path& package = ZINTARO_PACKAGE_DIR) const {
        const std::string settings = tmp.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})").string();
        return {"--package", package.string(), "--data-dir", (tmp / "data").string(), "--settings", settings};
    }
    testsupport::TempDir tmp{"zintaro-run"};
};

}  // namespace

TEST_F(GameRun, HeadlessSmokeRunBootsThroughTheWholeChain) {
    auto args = base();
    args.insert(args.end(), {"--headless", "--frames", "300"});
    Outcome o = runGame(args, tmp);
    EXPECT_EQ(o.status, 0) << o.output;
    for (const char* line : {"Start initialization of AdsModuleHeyzap module", "All modules already initialized",
                             "total initialization time ", "--- Game instance creation started ---",
                             "--- Game instance creation finished ---", "--- Game is starting now ---",
                             "quit after 300 frame(s)"})
        EXPECT_TRUE(o.has(line)) << line << "\n" << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("[error]")) << o.output.substr(0, 4000);
}

TEST_F(GameRun, RealWindowScriptShowsTheBarPartWayTheOpaqueBootScreenAndTheStageAfterTheFade) {
    // A first run learns when the bar is part-way and when the game object
    // exists (scripted runs repeat exactly), the second takes the shots.
    const std::string shots = (tmp / "shots").string();
    auto windowRun = [&](const std::string& script, const std::string& eventsFile) {
        auto args = base();
        args.insert(args.end(), {"--script", tmp.write(script + ".txt", testsupport::readFile(tmp / (script + ".steps"))).string(),
                                 "--screenshot-dir", shots, "--events", (tmp / eventsFile).string()});
        return runGame(args, tmp, script + ".log");
    };
    tmp.write("learn.steps", "10000 quit\n");
    Outcome first = windowRun("learn", "learn.events");
    ASSERT_EQ(first.status, 0) << first.output.substr(0, 4000);
    int64_t done = -1, partWay = -1;
    for (const Value& e : events(tmp / "learn.events")) {
        if (e["type"].str() == "boot.done") done = e["ms"].asInt();
        const double v = e["value"].asNumber(-1);
        if (e["type"].str() == "boot.progress" && partWay < 0 && v > 0.05 && v < 0.85) partWay = e["t"].asInt();
    }
    ASSERT_GT(done, 0) << "no boot.done event";
    ASSERT_GE(partWay, 0) << "the bar never showed a part-way value";

    std::ostringstream boot;
    boot << "# boot.txt: the bar part-way, the boot screen 5 s after the game object, the stage after the fade\n"
         << partWay << " screenshot bar-part-way\n"
         << done + 4950 << " screenshot boot-screen-opaque\n"
         << done + 8200 << " screenshot after-fade\n"
         << done + 8300 << " quit\n";
    tmp.write("boot.steps", boot.str());
    Outcome o = windowRun("boot", "boot.events");
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    for (const char* line : {"Module=[object AssetsModule]", "Module AssetsModule initialized",
                             "--- Game instance creation started ---", "--- Game instance creation finished ---",
                             "--- Game is starting now ---", "total initialization time ", "video driver "})
        EXPECT_TRUE(o.has(line)) << line;
    EXPECT_EQ(testsupport::readFile(tmp / "boot.events"), testsupport::readFile(tmp / "learn.events").substr(
                                                              0, testsupport::readFile(tmp / "boot.events").size()))
        << "the same frames in both runs";

    auto shot = [&](const std::string& name) {
        auto image = platform::texture::BitmapData::loadPng(shots + "/" + name + ".png");
        EXPECT_TRUE(image) << name;
        return image ? *image : platform::texture::BitmapData();
    };
    const auto bar = shot("bar-part-way");
    const auto opaque = shot("boot-screen-opaque");
    const auto after = shot("after-fade");
    ASSERT_EQ(bar.width(), 480);
    ASSERT_EQ(after.height(), 740);
    // The boot background covers the window until the fade; then the title
    // screen shows, with its Play button at 0.7 of the height.
    auto dark = [](uint32_t argb) { return ((argb >> 16) & 0xFF) < 8 && ((argb >> 8) & 0xFF) < 8 && (argb & 0xFF) < 8; };
    EXPECT_FALSE(dark(opaque.getPixel32(20, 20)));
    EXPECT_EQ(opaque.getPixel32(20, 20), bar.getPixel32(20, 20)) << "the same opaque background";
    EXPECT_FALSE(dark(after.getPixel32(20, 20)));
    EXPECT_NE(after.getPixel32(20, 20), opaque.getPixel32(20, 20)) << "the title, not the boot screen";
    EXPECT_NE(after.getPixel32(240, 518), opaque.getPixel32(240, 518));
    // The bar (centre at 0.7 of the height) is filled further once loading is done.
    int barDiff = 0;
    for (int x = 100; x < 380; ++x) barDiff += bar.getPixel32(x, 518) != opaque.getPixel32(x, 518);
    EXPECT_GT(barDiff, 20) << "the fill grew between the two shots";
}

TEST_F(GameRun, TwoRunsOfOneScriptWriteTheSameEvents) {
    const std::string script = tmp.write("run.txt", "2000 quit\n").string();
    std::vector<std::string> files;
    for (int i = 0; i < 2; ++i) {
        const std::string file = (tmp / ("run" + std::to_string(i) + ".events")).string();
        auto args = base();
        args.insert(args.end(), {"--headless", "--script", script, "--events", file});
        Outcome o = runGame(args, tmp);
        ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
        files.push_back(testsupport::readFile(file));
    }
    EXPECT_FALSE(files[0].empty());
    EXPECT_NE(files[0].find("\"type\":\"boot.done\""), std::string::npos);
    EXPECT_NE(files[0].find("\"type\":\"boot.progress\""), std::string::npos);
    EXPECT_EQ(files[0], files[1]);
}

// A level opened from the command line leaves the title as Play does: the
// title panel is closed before the level starts, and is gone by the time the
// level select behind the level has faded out.
TEST_F(GameRun, ALevelOpenedFromTheCommandLineClosesTheTitlePanel) {
    const fs::path file = tmp / "level.events";
    auto args = base();
    args.insert(args.end(), {"--headless", "--level", "5", "--frames", "240", "--events", file.string()});
    Outcome o = runGame(args, tmp);
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    // The title panel's and the level select's appearances, in order.
    std::vector<std::string> order;
    for (const Value& e : events(file)) {
        const std::string type = e["type"].str(), panel = e["panel"].str();
        if ((type == "panel.shown" || type == "panel.hidden") && (panel == "IntroPanel" || panel == "LevelSelectPanel"))
            order.push_back(type + " " + panel);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"panel.shown IntroPanel", "panel.shown LevelSelectPanel",
                                               "panel.hidden IntroPanel", "panel.hidden LevelSelectPanel"}))
        << testing::PrintToString(order);
}

TEST_F(GameRun, StartUpFaultsNameTheFileOrModuleAndEndTheRunWithStatusOne) {
    const std::string twice = R"(<assets><asset type="file" path="assets/config/sounds.xml"/>
        <asset type="file" path="assets/config/sounds.xml"/></assets>)";
    struct Row {
        const char* what;
        std::map<std::string, std::optional<std::string>> changes;
        std::vector<std::string> named;
    };
    const std::vector<Row> rows = {
        {"no asset list", {{"assets/config/assets.xml", std::nullopt}}, {"assets/config/assets.xml"}},
        {"asset list not XML", {{"assets/config/assets.xml", std::string("<assets><asset type=")}},
         {"assets/config/assets.xml is not XML"}},
        {"a listed file missing", {{"assets/textures/1x/powerups/powerup-bar-white.png", std::nullopt}},
         {"assets/textures/1x/powerups/powerup-bar-white.png"}},
        {"a repeated path", {{"assets/config/assets.xml", twice}}, {"names assets/config/sounds.xml more than once"}},
        {"no default string table (a module that never reports ready)",
         {{"assets/data/locale/en-US/strings.xml", std::nullopt}},
         {"en-US/strings.xml", "module LocalizationModule has not reported ready after 10 s"}},
    };
    const std::string script = tmp.write("long.txt", "12000 quit\n").string();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testsupport::OverlayPackage package(r.changes);
        auto args = base(package.path());
        args.insert(args.end(), {"--headless", "--script", script, "--frames", "800"});
        Outcome o = runGame(args, tmp);
        EXPECT_EQ(o.status, 1) << o.output.substr(0, 3000);
        for (const std::string& text : r.named) EXPECT_TRUE(o.has(text)) << text << "\n" << o.output.substr(0, 3000);
        EXPECT_TRUE(o.has("start-up failed: "));
        EXPECT_FALSE(o.has("--- Game instance creation started ---"));
    }
}

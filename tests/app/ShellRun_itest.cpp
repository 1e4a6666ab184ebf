// The built game in a window (SDL's offscreen driver without a display),
// driven by scripts that reach its buttons by name: from the title through
// level select into level 1 on a fresh data folder, and a second data folder
// with 30 levels won, at 480 x 740 (texture set 1) and 1080 x 1920 (set 2).
// The play-automation events follow every app state and panel; the
// screenshots show what a player sees. With ZINTARO_SHOTS_DIR set, the
// screenshots are copied there (the review pictures in docs/art come so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/data/Value.h"
#include "platform/texture/BitmapData.h"
#include "support/BootRig.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "zintaro/game/settings/levels/LevelsSystem.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

struct Size {
    int width, height;
    // Where a design point of the 480 x 740 canvas lands in the window.
    int x(double designX) const { return int(designX * scale() + (width - 480 * scale()) / 2); }
    int y(double designY) const { return int(designY * scale() + (height - 740 * scale()) / 2); }
    double scale() const { return std::min(width / 480.0, height / 740.0); }
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class ShellRun : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    }
    // A scripted run in a window of the parameter's size; false when it did not end well.
    testsupport::GameOutcome run(const std::string& name, const std::string& script, const fs::path& data,
                                 const fs::path& package = ZINTARO_PACKAGE_DIR) {
        const std::string settings = tmp.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})").string();
        return testsupport::runGame({"--package", package.string(), "--data-dir", data.string(), "--settings", settings,
                                     "--size", GetParam().text(), "--script", tmp.write(name + ".txt", script).string(),
                                     "--events", (tmp / (name + ".events")).string(), "--screenshot-dir",
                                     (tmp / "shots").string()},
                                    tmp, name + ".log");
    }
    std::vector<std::string> shown(const std::string& name) {
        std::vector<std::string> out;
        for (const Value& e : testsupport::readEvents(tmp / (name + ".events"))) {
            const std::string type = e["type"].str();
            if (type == "app.state") out.push_back("state " + e["state"].str());
            if (type == "panel.shown") out.push_back("shown " + e["panel"].str());
        }
        return out;
    }
    platform::texture::BitmapData shot(const std::string& name) {
        const fs::path file = tmp / "shots" / (name + ".png");
        auto image = platform::texture::BitmapData::loadPng(file.string());
        EXPECT_TRUE(image) << file;
        if (const char* keep = std::getenv("ZINTARO_SHOTS_DIR"); keep && image) {
            fs::create_directories(keep);
            fs::copy_file(file, fs::path(keep) / ("shell-" + name + "-" + GetParam().text() + ".png"),
                          fs::copy_options::overwrite_existing);
        }
        return image ? *image : platform::texture::BitmapData();
    }
    // The mean of a small square around a window point.
    static uint32_t around(const platform::texture::BitmapData& image, int x, int y) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const uint32_t p = image.getPixel32(x + dx, y + dy);
                r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF, ++n;
            }
        return uint32_t(((r / n) << 16) | ((g / n) << 8) | (b / n));
    }
    static int distance(uint32_t a, uint32_t b) {
        int d = 0;
        for (int s : {0, 8, 16}) d += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
        return d;
    }
    static int brightness(uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); }

    testsupport::TempDir tmp{"zintaro-shell-run"};
};

}  // namespace

// The boot screen fades out by 8.2 s after the game object (0.2 s into a scripted run).
TEST_P(ShellRun, FromTheTitleThroughLevelSelectIntoLevelOne) {
    const Size size = GetParam();
    const auto o = run("fresh",
                       "9000 screenshot title\n"
                       "9100 tap playButton\n"
                       "10600 screenshot levelselect\n"
                       "10700 tap level2\n"
                       "10800 tap level1\n"
                       "10850 screenshot loading\n"
                       "13000 screenshot level1\n"
                       "13100 quit\n",
                       tmp / "fresh-data");
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("tap: no visible")) << o.output.substr(0, 4000);
    const std::vector<std::string> flow = {"state InitializeState", "state IntroState",       "shown IntroPanel",
                                           "state LevelsSelectState", "shown LevelSelectPanel", "state GamePlayState",
                                           "shown GamePanel"};
    auto seen = shown("fresh");
    seen.resize(std::min(seen.size(), flow.size()));
    EXPECT_EQ(seen, flow);

    const auto title = shot("title");
    const auto levels = shot("levelselect");
    const auto loading = shot("loading");
    const auto level1 = shot("level1");
    ASSERT_EQ(title.width(), size.width);
    ASSERT_EQ(levels.height(), size.height);
    // Only tile 1 is unlocked on page 0: tile 2 and tile 3 look alike, tile 1 not.
    const uint32_t tile1 = around(levels, size.x(117), size.y(159)), tile2 = around(levels, size.x(199), size.y(159)),
                   tile3 = around(levels, size.x(281), size.y(159));
    EXPECT_GT(distance(tile1, tile2), 60);
    EXPECT_LT(distance(tile2, tile3), 30);
    // "Loading..." over a dimmed screen: the tiles are gone, the picture darker.
    EXPECT_LT(brightness(around(loading, size.x(60), size.y(700))), brightness(around(levels, size.x(60), size.y(700))));
    EXPECT_GT(distance(around(loading, size.x(199), size.y(159)), tile2), 30);
    EXPECT_GT(distance(around(level1, size.x(240), size.y(300)), around(loading, size.x(240), size.y(300))), 30)
        << "the level's screen replaced the loading overlay";
}

TEST_P(ShellRun, ThirtyLevelsWonOpenOnPageTwoWithStarsZonesLocksAndLives) {
    const Size size = GetParam();
    // A data folder holding wins of the shipped levels 1 to 30, with one, two
    // and three stars in turn (each score its level's threshold).
    zintaro::game::settings::levels::LevelsSystem catalogue;
    const std::string file = std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml";
    ASSERT_EQ(catalogue.initializeFromXml(testsupport::readFile(file), file), "");
    ASSERT_GE(catalogue.levels().size(), 48u);
    const fs::path data = tmp / "won-data";
    fs::create_directories(data);
    {
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        for (int i = 0; i < 30; ++i) {
            const auto& stars = catalogue.levels()[size_t(i)].params->starsData().getCurrentStarThresholds();
            ASSERT_EQ(stars.size(), 3u) << "level " << i + 1;
            store.saveData("highScore_level" + std::to_string(i), stars[size_t(i % 3)]);
        }
    }
    const auto o = run("won", "9000 tap playButton\n10600 screenshot levelselect-won\n10700 quit\n", data);
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    const auto levels = shot("levelselect-won");
    // Page 2: levels 25 to 30 won (zone 1), 31 open, 32 and on locked; zone 2 from 37.
    const auto at = [&](int i) { return around(levels, size.x(117 + 82 * (i % 4)), size.y(159 + 82 * (i / 4))); };
    EXPECT_GT(distance(at(6), at(7)), 60) << "level 31 is open, 32 locked";
    EXPECT_LT(distance(at(7), at(8)), 30) << "levels 32 and 33 are locked alike";
    EXPECT_GT(distance(at(8), at(12)), 30) << "the locks of zone 1 and zone 2 differ";
    // The left star below the number of a won level; none below level 31.
    const auto leftStar = [&](int i) {
        return around(levels, size.x(117 + 82 * (i % 4) - 0.238 * 75), size.y(159 + 82 * (i / 4) + 18));
    };
    EXPECT_GT(distance(leftStar(0), leftStar(6)), 40);
    // The lives display in the top right corner, over the background.
    EXPECT_TRUE(o.has("purse: 190 coins, 5 lives")) << o.output.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellRun, ::testing::Values(Size{480, 740}, Size{1080, 1920}),
                         [](const auto& info) { return info.param.text(); });

// The built game in a window (SDL's offscreen driver without a display),
// driven by scripts through the shell's popups on prepared data folders: a
// player without lives meets the lives popup and refills for 99 coins; a
// rewarded ad watched to its end in the coin shop pays 20 coins and closes the
// shop, closed early it pays nothing; a restart on the same folder keeps the
// coins and the lives. The "purse" play events follow the purse. With
// ZINTARO_SHOTS_DIR set, the screenshots are copied there (the review
// pictures in docs/art come so).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/data/Value.h"
#include "platform/texture/BitmapData.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

constexpr double MINUTE = 60 * 1000;

double wallNow() {
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
}

class PopupRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    }
    // A data folder with the first `won` levels won and, when given, a saved purse.
    fs::path prepare(const std::string& name, int won, std::optional<int> coins = {},
                     std::optional<double> livesFullAt = {}) {
        const fs::path data = tmp / name;
        fs::create_directories(data);
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        for (int i = 0; i < won; ++i) store.saveData("highScore_level" + std::to_string(i), 100000);
        if (coins || livesFullAt) {
            Value pd = Value::map({});
            if (coins) pd["numCurrency"] = *coins;
            if (livesFullAt) pd["timestampWhenLivesFull"] = *livesFullAt;
            store.saveData("dataAccessor", Value::map({{"pd", pd}}).dump());
        }
        return data;
    }
    testsupport::GameOutcome run(const std::string& name, const std::string& script, const fs::path& data) {
        const std::string settings =
            tmp.write("settings.json", R"({"SecureTavrinServerUrl": "", "linkOpener": "true"})").string();
        return testsupport::runGame({"--data-dir", data.string(), "--settings", settings, "--size", "480x740",
                                     "--script", tmp.write(name + ".txt", script).string(), "--events",
                                     (tmp / (name + ".events")).string(), "--screenshot-dir", (tmp / "shots").string()},
                                    tmp, name + ".log");
    }
    std::vector<Value> events(const std::string& name, const std::string& type) {
        return testsupport::readEvents(tmp / (name + ".events"), type);
    }
    // "coins/lives" of every purse event of the run.
    std::vector<std::string> purses(const std::string& name) { return testsupport::readPurses(tmp / (name + ".events")); }
    std::vector<std::string> panels(const std::string& name) {
        std::vector<std::string> out;
        for (const Value& e : testsupport::readEvents(tmp / (name + ".events"))) {
            const std::string type = e["type"].str();
            if (type == "panel.shown") out.push_back("shown " + e["panel"].str());
            if (type == "panel.hidden") out.push_back("hidden " + e["panel"].str());
        }
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    platform::texture::BitmapData shot(const std::string& name) {
        const fs::path file = tmp / "shots" / (name + ".png");
        auto image = platform::texture::BitmapData::loadPng(file.string());
        EXPECT_TRUE(image) << file;
        if (const char* keep = std::getenv("ZINTARO_SHOTS_DIR"); keep && image) {
            fs::create_directories(keep);
            fs::copy_file(file, fs::path(keep) / ("popups-" + name + ".png"), fs::copy_options::overwrite_existing);
        }
        return image ? *image : platform::texture::BitmapData();
    }
    static int brightness(const platform::texture::BitmapData& image, int x, int y) {
        const uint32_t p = image.getPixel32(x, y);
        return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    }

    testsupport::TempDir tmp{"zintaro-popup-run"};
};

}  // namespace

// The boot screen is gone 8.2 s after the game object (0.2 s into a scripted run).
TEST_F(PopupRun, WithoutLivesTheLivesPopupRefillsForNinetyNineCoinsAndARestartKeepsThePurse) {
    // Eleven levels won: the twelfth is open, so lives count; none is left, the next in 19 minutes.
    const fs::path data = prepare("nolives-data", 11, 250, wallNow() + 99 * MINUTE);
    const auto o = run("nolives",
                       "9000 tap playButton\n"
                       "10600 tap level12\n"
                       "11400 screenshot get-lives-popup\n"
                       "11500 tap refillLivesButton\n"
                       "12500 screenshot get-lives-refilled\n"
                       "12600 quit\n",
                       data);
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("tap: no visible")) << o.output.substr(0, 4000);
    const auto seen = panels("nolives");
    EXPECT_TRUE(has(seen, "shown GetLivesPopup")) << testing::PrintToString(seen);
    EXPECT_TRUE(has(seen, "hidden GetLivesPopup"));
    EXPECT_FALSE(has(seen, "shown GamePanel")) << "no level started without lives";
    // The load (lives not counted before the level select), then the refill's save.
    const auto first = purses("nolives");
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first.front(), "250/5");
    EXPECT_EQ(first.back(), "151/5");
    const auto popup = shot("get-lives-popup");
    const auto after = shot("get-lives-refilled");
    // The popup's scrim darkens the level select; after the refill it is gone.
    EXPECT_LT(brightness(popup, 240, 700) + 30, brightness(after, 240, 700));

    // A restart on the same folder: the purse as saved; the level now starts and takes a life.
    const auto again = run("restart", "9000 tap playButton\n10600 tap level12\n12500 quit\n", data);
    ASSERT_EQ(again.status, 0) << again.output.substr(0, 4000);
    const auto second = purses("restart");
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second.front(), "151/5");
    EXPECT_TRUE(has(second, "151/4")) << testing::PrintToString(second);
    EXPECT_TRUE(has(panels("restart"), "shown GamePanel"));
}

TEST_F(PopupRun, ARewardedAdWatchedToItsEndPaysTwentyCoinsAndClosesTheShopClosedEarlyItPaysNothing) {
    const struct {
        const char* name;
        const char* afterShow;  // script steps once the ad is on
        int coins;
        bool shopCloses;
    } table[] = {
        {"watched", "12200 screenshot ad-rewarded\n28500 screenshot coins-paid\n28600 quit\n", 210, true},
        {"closed-early", "13000 tap adClose\n14000 screenshot coins-not-paid\n14100 quit\n", 190, false},
        // Back a second into the ad goes to the ad, which ignores it: the shop
        // stays under the ad and the ad pays at its end.
        {"back-during-ad", "12500 back\n28500 quit\n", 210, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Five levels won: a rewarded ad may be watched.
        const fs::path data = prepare(std::string(row.name) + "-data", 5);
        const std::string name = row.name;
        const auto o = run(name,
                           std::string("9000 tap playButton\n"
                                       "10600 tap coinsDisplay\n"
                                       "11400 screenshot get-coins-popup-") +
                               row.name +
                               "\n"
                               "11500 tap watchAdForCoinsButton\n" +
                               row.afterShow,
                           data);
        ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
        EXPECT_FALSE(o.has("tap: no visible")) << o.output.substr(0, 4000);
        const auto seen = panels(name);
        EXPECT_TRUE(has(seen, "shown GetCoinsPopup")) << testing::PrintToString(seen);
        EXPECT_EQ(has(seen, "hidden GetCoinsPopup"), row.shopCloses) << testing::PrintToString(seen);
        std::vector<std::string> ads;
        for (const Value& e : events(name, "ad.event")) ads.push_back(e["event"].str());
        EXPECT_TRUE(has(ads, "AdMediatorEvent.AdStopped")) << testing::PrintToString(ads);
        EXPECT_EQ(has(ads, "AdMediatorEvent.RewardConfirmed"), row.shopCloses);
        const auto p = purses(name);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.front(), "190/5");
        EXPECT_EQ(p.back(), std::to_string(row.coins) + "/5") << testing::PrintToString(p);
        // A paid ad sets the rewarded-ad time stamp in the saved record.
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        const Value saved = Value::parse(store.loadData("dataAccessor").asString());
        const Value& stamps = saved["pd"]["timestampsLastWatchedAd"];
        const double optIn = stamps.isList() && stamps.size() > 0 ? stamps.at(0).asNumber(0) : 0;
        EXPECT_EQ(optIn > 0, row.coins > 190) << saved.dump();
        shot(std::string("get-coins-popup-") + row.name);
    }
    shot("ad-rewarded");
    shot("coins-paid");
    shot("coins-not-paid");
}

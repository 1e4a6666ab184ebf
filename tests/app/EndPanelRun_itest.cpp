// The built game in a window (SDL's offscreen driver without a display),
// driven by scripts through the end-of-level panel on prepared data folders
// and the review package, whose level catalogue holds one-move levels (levels
// 18 and 19 are won by any tap, 19 ends the regular levels, 20 cannot be won,
// support/ReviewScreens): the win
// of level 18 with its stars, score and the rate popup 2 s later, whose Rate
// opens the store link; Next into level 19 and Next after it, which shows the
// game-completed popup once; a loss with the offer of five moves bought, and
// bought again through a coin pack when the coins fall short; "I'm done.",
// Menu and Replay; a restart on the same folder keeps coins, lives and
// "regularLevelsCompleted". With ZINTARO_SHOTS_DIR set, the screenshots are
// copied there (the review pictures in docs/art come so).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/data/Value.h"
#include "support/GameProcess.h"
#include "support/ReviewScreens.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

constexpr int WIN_18 = 17, LOSS = 19;  // indices in the review catalogue

class EndPanelRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
        package = testsupport::ReviewScreens::package();
    }
    // A data folder with the first `won` levels won and `coins` coins.
    fs::path prepare(const std::string& name, int won, int coins) {
        const fs::path data = tmp / name;
        fs::create_directories(data);
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        for (int i = 0; i < won; ++i) store.saveData("highScore_level" + std::to_string(i), 100000);
        store.saveData("dataAccessor", Value::map({{"pd", Value::map({{"numCurrency", coins}})}}).dump());
        return data;
    }
    testsupport::GameOutcome run(const std::string& name, const std::string& script, const fs::path& data) {
        const std::string settings =
            tmp.write("settings.json", R"({"SecureTavrinServerUrl": "", "linkOpener": "true"})").string();
        return testsupport::runGame({"--package", package.string(), "--data-dir", data.string(), "--settings", settings,
                                     "--size", "480x740", "--script", tmp.write(name + ".txt", script).string(),
                                     "--events", (tmp / (name + ".events")).string(), "--screenshot-dir",
                                     (tmp / "shots").string()},
                                    tmp, name + ".log");
    }
    std::vector<Value> events(const std::string& name, const std::string& type) {
        return testsupport::readEvents(tmp / (name + ".events"), type);
    }
    // The run's steps in order: panels shown and hidden, app states, levels started and ended, links.
    std::vector<std::string> steps(const std::string& name) {
        std::vector<std::string> out;
        for (const Value& e : testsupport::readEvents(tmp / (name + ".events"))) {
            const std::string type = e["type"].str();
            if (type == "panel.shown") out.push_back("shown " + e["panel"].str());
            else if (type == "panel.hidden") out.push_back("hidden " + e["panel"].str());
            else if (type == "app.state") out.push_back("state " + e["state"].str());
            else if (type == "level.started") out.push_back("started " + std::to_string(e["level"].asInt()));
            else if (type == "level.ended") out.push_back("ended " + std::to_string(e["level"].asInt()) + " " + e["reason"].str());
            else if (type == "link.open") out.push_back("link " + e["url"].str());
        }
        return out;
    }
    // "coins/lives" of every purse event of the run.
    std::vector<std::string> purses(const std::string& name) { return testsupport::readPurses(tmp / (name + ".events")); }
    static long count(const std::vector<std::string>& list, const std::string& item) {
        return std::count(list.begin(), list.end(), item);
    }
    // The steps after the first `item` (all of them when it is not there).
    static std::vector<std::string> after(const std::vector<std::string>& list, const std::string& item) {
        auto it = std::find(list.begin(), list.end(), item);
        return {it == list.end() ? list.begin() : it + 1, list.end()};
    }
    void keep(const std::string& shot) {
        const fs::path file = tmp / "shots" / (shot + ".png");
        EXPECT_TRUE(fs::exists(file)) << file;
        if (const char* dir = std::getenv("ZINTARO_SHOTS_DIR"); dir && fs::exists(file)) {
            fs::create_directories(dir);
            fs::copy_file(file, fs::path(dir) / ("endpanel-run-" + shot + ".png"), fs::copy_options::overwrite_existing);
        }
    }

    testsupport::TempDir tmp{"zintaro-endpanel-run"};
    fs::path package;
};

}  // namespace

// The boot screen is gone 8.2 s after the game object; level select is up at once after Play, a
// level 0.1 s after its tile; the goal banner waits for its tap (it is gone 0.9 s later); a won
// level's title and party take about 4 s before the end panel. On the frame clock every run of a
// script has the same timing.
TEST_F(EndPanelRun, Level18WonAsksForARatingAndNextAfterTheRegularLevelsShowsTheGameCompletedPopupOnce) {
    const fs::path data = prepare("win-data", WIN_18, 500);
    const std::string script =
        "9000 tap playButton\n10600 tap level18\n13600 tap GoalPanel\n14500 cell 0 0\n"
        // The end panel at 18.7 s, the stars by 20.8 s, the rate popup from 20.7 s, its buttons from 21.5 s.
        "20400 screenshot won-18\n21300 screenshot rate-popup\n21800 tap rateButton\n"
        "23000 tap nextBtn\n26000 tap GoalPanel\n27000 cell 0 0\n"
        "34000 tap nextBtn\n35200 screenshot game-completed\n35600 tap GameCompletedPopup\n"
        "37000 tap level19\n40000 tap GoalPanel\n41000 cell 0 0\n48000 tap nextBtn\n50000 screenshot again\n50100 quit\n";
    const auto o = run("win", script, data);
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("tap: no visible")) << o.output.substr(0, 4000);
    const auto seen = steps("win");
    // Level 18 won: its panel, the rate popup over it; Rate opens the store link and closes it.
    const auto won18 = after(seen, "started 17");
    ASSERT_GE(won18.size(), 7u) << testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(won18.begin() + 3, won18.begin() + 7),
              (std::vector<std::string>{"shown GameEndPanel", "shown RateGamePopup", "ended 17 GAMEOVER_REASON_WIN",
                                        "link https://play.google.com/store/apps/details?id=com.zintaro.game"}))
        << testing::PrintToString(seen);
    // Next: level select, then level 19 (the regular levels' end) behind it; the panel goes with the game state.
    const auto next = after(won18, "hidden RateGamePopup");
    ASSERT_GE(next.size(), 3u) << testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(next.begin(), next.begin() + 3),
              (std::vector<std::string>{"state LevelsSelectState", "shown LevelSelectPanel", "state GamePlayState"}));
    // Next after it: level select with the game-completed popup and no level; the second time no popup.
    const auto completed = after(next, "ended 18 GAMEOVER_REASON_WIN");
    ASSERT_GE(completed.size(), 3u) << testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(completed.begin(), completed.begin() + 3),
              (std::vector<std::string>{"state LevelsSelectState", "shown LevelSelectPanel", "shown GameCompletedPopup"}));
    const auto again = after(completed, "ended 18 GAMEOVER_REASON_WIN");
    EXPECT_EQ(again, (std::vector<std::string>{"state LevelsSelectState", "shown LevelSelectPanel", "hidden GameEndPanel"}));
    EXPECT_EQ(count(seen, "shown GameCompletedPopup"), 1);
    EXPECT_EQ(count(seen, "started 19"), 0);
    for (const char* shot : {"won-18", "rate-popup", "game-completed", "again"}) keep(shot);
    {
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        EXPECT_EQ(store.loadData("regularLevelsCompleted").str(), "true");
    }

    // A restart on the same folder: the purse as saved, and Next after level 19 shows no popup.
    const auto restart = run("win-restart",
                             "9000 tap playButton\n10600 tap level19\n13600 tap GoalPanel\n14500 cell 0 0\n"
                             "21000 tap nextBtn\n22500 quit\n",
                             data);
    ASSERT_EQ(restart.status, 0) << restart.output.substr(0, 4000);
    EXPECT_FALSE(restart.has("tap: no visible")) << restart.output.substr(0, 4000);
    const auto purse = purses("win-restart");
    ASSERT_FALSE(purse.empty());
    EXPECT_EQ(purse.front(), "500/5");
    const auto second = steps("win-restart");
    EXPECT_EQ(count(second, "ended 18 GAMEOVER_REASON_WIN"), 1) << testing::PrintToString(second);
    EXPECT_EQ(after(second, "ended 18 GAMEOVER_REASON_WIN"),
              (std::vector<std::string>{"state LevelsSelectState", "shown LevelSelectPanel", "hidden GameEndPanel"}));
}

TEST_F(EndPanelRun, ALossBuysFiveMovesThenIsGivenUpReplayedAndLeftForTheMenu) {
    const fs::path data = prepare("loss-data", LOSS, 150);
    const std::string script =
        "9000 tap playButton\n10600 tap level20\n13600 tap GoalPanel\n14500 cell 0 0\n"
        // Out of moves at 15.6 s: five moves for 99 coins, played.
        "17000 screenshot out-of-moves\n17100 tap buyMovesButton\n20000 cell 0 0\n21000 cell 1 1\n22000 cell 0 0\n"
        "23000 cell 1 1\n24000 cell 0 0\n"
        // Out of moves again at 25.1 s: the first "I'm done." explains the gift, the second gives up.
        "28000 screenshot out-of-moves-again\n28100 tap doneButton\n29000 screenshot explain\n29100 tap ExplainGiftIconPopup\n"
        "30000 tap doneButton\n30900 screenshot declined\n31000 tap replayBtn\n"
        "34000 tap GoalPanel\n35000 cell 0 0\n38000 tap doneButton\n39000 tap menuBtn\n40500 screenshot menu\n41000 quit\n";
    const auto o = run("loss", script, data);
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("tap: no visible")) << o.output.substr(0, 4000);
    const auto seen = steps("loss");
    // The purchase closes the panel and the level goes on with five moves.
    const auto bought = after(seen, "ended 19 GAMEOVER_REASON_MOVES_EMPTY");
    ASSERT_FALSE(bought.empty()) << testing::PrintToString(seen);
    EXPECT_EQ(bought.front(), "hidden GameEndPanel") << testing::PrintToString(seen);
    std::vector<int> movesLeft;
    for (const Value& e : events("loss", "move")) movesLeft.push_back(int(e["movesLeft"].asInt()));
    EXPECT_EQ(movesLeft, (std::vector<int>{0, 4, 3, 2, 1, 0, 0})) << testing::PrintToString(seen);
    const auto purse = purses("loss");
    ASSERT_GE(purse.size(), 3u);
    EXPECT_EQ(purse[0], "150/5");
    EXPECT_EQ(purse[1], "150/4") << testing::PrintToString(purse);  // the level's start
    EXPECT_EQ(purse[2], "51/4") << testing::PrintToString(purse);   // five moves
    // Given up: the explanation once, then Replay starts the level again, and Menu leaves it.
    const auto replayed = after(bought, "ended 19 GAMEOVER_REASON_MOVES_EMPTY");
    EXPECT_EQ(count(replayed, "shown ExplainGiftIconPopup"), 1);
    EXPECT_EQ(count(replayed, "started 19"), 1) << testing::PrintToString(seen);
    const auto menu = after(after(replayed, "started 19"), "ended 19 GAMEOVER_REASON_MOVES_EMPTY");
    EXPECT_EQ(menu, (std::vector<std::string>{"state LevelsSelectState", "shown LevelSelectPanel", "hidden GameEndPanel"}));
    for (const char* shot : {"out-of-moves", "out-of-moves-again", "explain", "declined", "menu"}) keep(shot);

    // A restart on the same folder keeps the coins.
    const auto restart = run("loss-restart", "9000 quit\n", data);
    ASSERT_EQ(restart.status, 0) << restart.output.substr(0, 4000);
    const auto second = purses("loss-restart");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().substr(0, 3), "51/");
}

TEST_F(EndPanelRun, ShortOfCoinsAPackBoughtInTheCoinsPopupBuysTheMoves) {
    const fs::path data = prepare("short-data", LOSS, 50);
    const auto o = run("short",
                       "9000 tap playButton\n10600 tap level20\n13600 tap GoalPanel\n14500 cell 0 0\n"
                       "17100 tap buyMovesButton\n18000 screenshot coins-popup\n18100 tap buyCoinsButton0\n"
                       "21000 screenshot bought\n21100 quit\n",
                       data);
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("tap: no visible")) << o.output.substr(0, 4000);
    // The coins popup over the panel; the pack (100 coins) buys the moves at once, and both close.
    const auto seen = steps("short");
    EXPECT_EQ(after(seen, "ended 19 GAMEOVER_REASON_MOVES_EMPTY"),
              (std::vector<std::string>{"shown GetCoinsPopup", "hidden GameEndPanel", "hidden GetCoinsPopup"}))
        << testing::PrintToString(seen);
    const auto purse = purses("short");
    ASSERT_GE(purse.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(purse.begin() + 1, purse.begin() + 4), (std::vector<std::string>{"50/4", "150/4", "51/4"}))
        << testing::PrintToString(purse);
    keep("coins-popup");
    keep("bought");
}

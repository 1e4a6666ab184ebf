#include "zintaro/utils/GameUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zintaro/utils/Console.h"
#include "zintaro/utils/LocalizationUtils.h"

using zintaro::utils::GameUtility;
using zintaro::utils::LocalizationUtils;

TEST(GameUtility, TimeFormatting) {
    struct Case {
        double ms;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{59000, "0:59"}, {60000, "1:00"}, {1999, "0:01"}, {1200000, "20:00"},
                                           {65000, "1:05"}, {1199000, "19:59"}, {0, "0:00"}, {6000000, "100:00"},
                                           {999, "0:00"}})
        EXPECT_EQ(GameUtility::millisecondsToTime(c.ms), c.text) << c.ms;
    EXPECT_EQ(GameUtility::secondsToTime(65), "1:05");
    EXPECT_EQ(GameUtility::secondsToTime(6000), "100:00");
}

TEST(GameUtility, ThousandsSeparators) {
    struct Case {
        int64_t n;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0"}, {100, "100"}, {999, "999"}, {1000, "1,000"},
                                           {1234567, "1,234,567"}, {-1234, "-1,234"}, {-999, "-999"},
                                           {100000, "100,000"}, {INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(GameUtility::addCommas(c.n), c.text) << c.n;
}

TEST(GameUtility, ShuffleDrawsFromTheWholeList) {
    std::vector<int> empty;
    int draws = 0;
    auto counting = [&] { ++draws; return 0.5; };
    GameUtility::shuffleIntVector(empty, counting);
    EXPECT_EQ(draws, 0);
    std::vector<int> one{7};
    GameUtility::shuffleIntVector(one, counting);
    EXPECT_EQ(one, std::vector<int>{7});
    // Draws 0.9, 0.0, 0.5 on [1,2,3]: i0<->2 -> [3,2,1]; i1<->0 -> [2,3,1]; i2<->1 -> [2,1,3].
    std::vector<double> script{0.9, 0.0, 0.5};
    size_t next = 0;
    std::vector<int> list{1, 2, 3};
    GameUtility::shuffleIntVector(list, [&] { return script[next++]; });
    EXPECT_EQ(list, (std::vector<int>{2, 1, 3}));
}

namespace {
// A text field whose laid-out text is 10 px per character wide and as tall as
// its font size; the box keeps the size it had before the fit.
struct FakeField {
    struct Rect {
        double width, height;
    };
    double w, h, size;
    size_t chars;
    bool autoBoth = false, autoScale = false;
    int layouts = 0;
    double width() const { return w; }
    double height() const { return h; }
    void setWidth(double v) { w = v; }
    void setHeight(double v) { h = v; }
    void setAutoSizeBoth() { autoBoth = true; }
    void setAutoSizeNone() { autoBoth = false; }
    void setAutoScale(bool on) { autoScale = on; }
    double fontSize() const { return size; }
    void setFontSize(double v) { size = v; }
    Rect textBounds() {
        ++layouts;
        return {double(chars) * size * 0.5, size};
    }
};
}  // namespace

TEST(GameUtility, AutosizeShrinksUntilTheTextFits) {
    FakeField fits{100.7, 40.2, 20, 5};  // 50 x 20 fits 100 x 40
    GameUtility::autosizeTexts(fits);
    EXPECT_EQ(fits.size, 20);
    EXPECT_EQ(fits.w, 100);
    EXPECT_EQ(fits.h, 40);
    EXPECT_FALSE(fits.autoBoth);
    EXPECT_TRUE(fits.autoScale);

    FakeField wide{100, 40, 20, 20};  // needs size <= 10
    GameUtility::autosizeTexts(wide);
    EXPECT_EQ(wide.size, 10);
    EXPECT_EQ(wide.w, 100);

    FakeField never{10, 40, 20, 200};  // would need size 0.1
    GameUtility::autosizeTexts(never);
    EXPECT_EQ(never.size, GameUtility::MIN_AUTOSIZE_FONT_SIZE);
    EXPECT_EQ(never.w, 10);
    EXPECT_EQ(never.h, 40);
}

namespace {
struct FakeLocalization {
    std::string lastLanguage = "unset";
    bool lastSubstitute = false;
    std::string getString(const std::string& id, const std::string& language, bool substitute) {
        lastLanguage = language;
        lastSubstitute = substitute;
        if (id == "moreLevelsText") return "More Levels\\nComing Soon!";
        if (id == "plain") return "No breaks";
        return "";
    }
};
}  // namespace

TEST(LocalizationUtils, TurnsBackslashNIntoLineBreaks) {
    FakeLocalization loc;
    EXPECT_EQ(LocalizationUtils::getString(loc, "moreLevelsText"), "More Levels\nComing Soon!");
    EXPECT_EQ(loc.lastLanguage, "");
    EXPECT_TRUE(loc.lastSubstitute);
    EXPECT_EQ(LocalizationUtils::getString(loc, "plain"), "No breaks");
    EXPECT_EQ(LocalizationUtils::getString(loc, "missing"), "");
    EXPECT_EQ(LocalizationUtils::expandLineBreaks("a\\nb\\n\\"), "a\nb\n\\");
    zintaro::utils::Console::log("Gameplay FSM -> GameplayState");
}

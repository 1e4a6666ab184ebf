// The level tools' kit over the real model: the lint's rules, the
// simulator's goal strategy and the star thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "zintaro-boardsim/BoardSim.h"
#include "zintaro-boardsim/Player.h"
#include "zintaro-levels/LevelKit.h"
#include "zintaro-levels/Lint.h"
#include "zintaro-levels/Tune.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/utils/GameRandom.h"

namespace {

const std::string W = "<_nWeight>1</_nWeight>";

std::string colours(int n, const std::string& first = "") {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "<Color_" + std::to_string(i) + ">" + W + (i == 0 ? first : "") + "</Color_" + std::to_string(i) + ">";
    }
    return s;
}

std::string grid(int cols, int rows, char ch = '.') {
    std::string s = "\n";
    for (int r = 0; r < rows; ++r) s += "\t\t" + std::string(size_t(cols), ch) + "\n";
    return s;
}

// A level that keeps every rule of a regular level, with parts replaceable.
struct LevelText {
    std::string moves = "<_nMovesAllowed>20</_nMovesAllowed>";
    std::string layout = grid(6, 6);
    std::string colourSlots = colours(3);
    std::string goal = "<GoalCriteria><_nScore>500</_nScore></GoalCriteria>";
    std::string stars = "<StarThresholds><ST_1>500</ST_1><ST_2>900</ST_2><ST_3>1500</ST_3></StarThresholds>";
    std::string extra;
    std::string text() const {
        return "<Level><_sKey>k</_sKey>" + moves + "<_gLayout>" + layout + "\t</_gLayout>" + colourSlots + goal + stars + extra +
               "</Level>";
    }
};

std::string file(const std::vector<std::string>& levels) {
    std::string s = "<?xml version=\"1.0\"?>\n<data><Levels>\n";
    for (const auto& l : levels) s += l + "\n";
    return s + "</Levels></data>\n";
}

struct LintCase {
    const char* name;
    int level;  // where the mutated level stands (5 levels in the file)
    LevelText mutated;
    std::string rule;
    std::string says;  // a part of the message
};

void PrintTo(const LintCase& c, std::ostream* os) { *os << c.name; }

LevelText with(void (*edit)(LevelText&)) {
    LevelText t;
    edit(t);
    return t;
}

std::vector<levels::Finding> lintText(const std::string& text, testsupport::TempDir& dir, levels::LevelFileView& view) {
    const auto path = dir.write("levels.xml", text);
    view = levels::LevelFileView::read(path.string());
    return levels::lint(view);
}

class LintRefuses : public ::testing::TestWithParam<LintCase> {};

// Each broken level is refused with its rule, naming the level; the same file
// with a plain level in its place has no such finding there.
TEST_P(LintRefuses, TheFaultNamingItsLevel) {
    const LintCase& c = GetParam();
    testsupport::TempDir dir("zintaro-lint");
    std::vector<std::string> plain(5, LevelText().text());
    levels::LevelFileView view;
    for (const auto& f : lintText(file(plain), dir, view)) {
        EXPECT_FALSE(f.rule == c.rule && f.level == c.level) << "the plain file already has: " << levels::describe(view, f);
    }
    std::vector<std::string> broken = plain;
    broken[size_t(c.level - 1)] = c.mutated.text();
    std::string seen;
    bool found = false;
    for (const auto& f : lintText(file(broken), dir, view)) {
        const std::string text = levels::describe(view, f);
        if (f.rule != c.rule || (c.rule != "load" && f.level != c.level)) continue;
        seen += text + "\n";
        if (text.find(c.says) == std::string::npos) continue;
        found = true;
        EXPECT_TRUE(f.error) << text;
        EXPECT_NE(text.find(view.path), std::string::npos) << text;
    }
    EXPECT_TRUE(found) << "no " << c.rule << " finding saying \"" << c.says << "\"; found:\n" << seen;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LintRefuses,
    ::testing::Values(
        LintCase{"colour_slot_5", 5, with([](LevelText& t) { t.colourSlots = colours(6); }), "load", "Color_5"},
        LintCase{"colour_6_after_a_gap", 5, with([](LevelText& t) { t.colourSlots = colours(3) + "<Color_6>" + W + "</Color_6>"; }),
                 "form.colour-element", "Color_6"},
        LintCase{"layout_digit_5", 5, with([](LevelText& t) { t.colourSlots = colours(5), t.layout = grid(6, 5) + "\t\t55....\n"; }),
                 "load", "colour slot 5"},
        LintCase{"weights_adding_up_to_0", 5,
                 with([](LevelText& t) { t.colourSlots = "<Color_0><_nWeight>0</_nWeight></Color_0><Color_1><_nWeight>0</_nWeight></Color_1>"; }),
                 "load", "add up to 0"},
        LintCase{"a_weight_of_0", 5, with([](LevelText& t) { t.colourSlots = colours(2) + "<Color_2><_nWeight>0</_nWeight></Color_2>"; }),
                 "form.weight", "Color_2"},
        LintCase{"thresholds_out_of_order", 5,
                 with([](LevelText& t) { t.stars = "<StarThresholds><ST_1>900</ST_1><ST_2>500</ST_2><ST_3>1500</ST_3></StarThresholds>"; }),
                 "form.stars", "out of order"},
        LintCase{"first_star_above_the_score_goal", 5,
                 with([](LevelText& t) { t.stars = "<StarThresholds><ST_1>600</ST_1><ST_2>900</ST_2><ST_3>1500</ST_3></StarThresholds>"; }),
                 "form.stars", "above the score goal"},
        LintCase{"black_hole_with_clear_immovable", 5,
                 with([](LevelText& t) {
                     t.layout = grid(6, 5) + "\t\tH.x...\n";
                     t.goal = "<GoalCriteria><_nDoClearImmovableTiles>1</_nDoClearImmovableTiles></GoalCriteria>";
                 }),
                 "form.black-hole-immovable", "black hole"},
        LintCase{"glass_under_a_hole", 5,
                 with([](LevelText& t) {
                     t.layout = grid(6, 5) + "\t\t#.....\n";
                     t.extra = "<_gGlassSpaces>\n\t\t......\n\t\t......\n\t\t......\n\t\t......\n\t\t......\n\t\tss....\n\t</_gGlassSpaces>";
                 }),
                 "form.glass-out-of-reach", "(0, 5)"},
        LintCase{"gems_without_a_meter", 5, with([](LevelText& t) { t.layout = grid(6, 5) + "\t\t..g...\n"; }),
                 "form.gems-without-powerups", "only powerups"},
        LintCase{"grid_line_indented_with_spaces", 5, with([](LevelText& t) { t.layout = grid(6, 5) + "  ......\n"; }), "form.grid-space",
                 "a space is a cell"},
        LintCase{"more_columns_than_rows", 5, with([](LevelText& t) { t.layout = grid(7, 6); }), "form.board-fit", "7 columns"},
        LintCase{"four_meters", 5,
                 with([](LevelText& t) {
                     t.colourSlots.clear();
                     for (int i = 0; i < 4; ++i) {
                         t.colourSlots += "<Color_" + std::to_string(i) + ">" + W +
                                          "<_nPowerupType>Col</_nPowerupType><_nMeterThreshold>9</_nMeterThreshold></Color_" +
                                          std::to_string(i) + ">";
                     }
                 }),
                 "form.meters", "4 powerup meters"},
        LintCase{"display_colour_5", 5,
                 with([](LevelText& t) {
                     t.colourSlots = "<Color_0>" + W + "<_nColorDisplayOverride>5</_nColorDisplayOverride></Color_0><Color_1>" + W +
                                     "<_nColorDisplayOverride>1</_nColorDisplayOverride></Color_1>";
                 }),
                 "form.display", "display colour 5"},
        LintCase{"two_slots_one_display_colour", 5,
                 with([](LevelText& t) {
                     t.colourSlots = "<Color_0>" + W + "<_nColorDisplayOverride>3</_nColorDisplayOverride></Color_0><Color_1>" + W +
                                     "<_nColorDisplayOverride>3</_nColorDisplayOverride></Color_1>";
                 }),
                 "form.display", "both show"},
        LintCase{"no_move_limit", 5, with([](LevelText& t) { t.moves = "<_nMovesAllowed>0</_nMovesAllowed>"; }), "form.moves-goal",
                 "no move limit"},
        LintCase{"no_goal", 5, with([](LevelText& t) { t.goal.clear(); }), "form.moves-goal", "no goal"},
        LintCase{"flag_written_True", 5, with([](LevelText& t) { t.extra = "<_bIsHardcoreLevel>True</_bIsHardcoreLevel>"; }),
                 "form.flag-text", "\"True\""},
        LintCase{"combination_named_out_of_order", 5,
                 with([](LevelText& t) { t.goal = "<GoalCriteria><_nPowerupCombo_RowCol>1</_nPowerupCombo_RowCol></GoalCriteria>"; }),
                 "form.goal-element", "_nPowerupCombo_RowCol"},
        LintCase{"combination_no_meter_gives", 5,
                 with([](LevelText& t) { t.goal = "<GoalCriteria><_nPowerupCombo_Bomb>1</_nPowerupCombo_Bomb></GoalCriteria>"; }),
                 "form.goal-powerup", "Bomb"},
        LintCase{"masks_goal_without_masks", 5,
                 with([](LevelText& t) { t.goal = "<GoalCriteria><_nDoClearBaddies>1</_nDoClearBaddies></GoalCriteria>"; }),
                 "form.goal-met", "masks"},
        LintCase{"glass_before_level_10", 5,
                 with([](LevelText& t) { t.extra = "<_gGlassSpaces>\n\t\tssssss\n\t</_gGlassSpaces>"; }), "first-appearance",
                 "before level 10"},
        LintCase{"masks_before_level_4", 3,
                 with([](LevelText& t) { t.layout = grid(6, 5) + "\t\t..b...\n"; }), "first-appearance", "before level 4"},
        LintCase{"end_flag_on_a_regular_level", 5, with([](LevelText& t) { t.extra = "<_bIsRegularLevelsEnd>true</_bIsRegularLevelsEnd>"; }),
                 "flags.end", "only level 120"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the game's loader refuses is reported with the loader's own words,
// naming the file and the fault; nothing else is checked.
TEST(Lint, AFileTheGameRefusesGivesTheLoadErrorOnly) {
    testsupport::TempDir dir("zintaro-lint");
    levels::LevelFileView view;
    const auto findings = lintText("<data><Levels><Level><_gLayout>00</_gLayout></Level>", dir, view);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].rule, "load");
    EXPECT_NE(levels::describe(view, findings[0]).find(view.path), std::string::npos);
    EXPECT_NE(levels::describe(view, findings[0]).find("not a readable XML document"), std::string::npos);
}

// The first level's shape: its yellow groups at (3, 3) and (0, 0) in columns
// of their own, and a meter the first group does not fill.
TEST(Lint, TheFirstLevelsGroupsAndMeter) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int threshold;
        std::string says;  // empty: no finding on the first level
        int moves = -1;
    };
    const std::string yellow = "<_nPowerupType>EmptyForFUE</_nPowerupType><_nColorDisplayOverride>2</_nColorDisplayOverride>";
    const std::string others = "<Color_1>" + W + "<_nColorDisplayOverride>0</_nColorDisplayOverride></Color_1><Color_2>" + W +
                               "<_nColorDisplayOverride>4</_nColorDisplayOverride></Color_2>";
    const std::vector<std::string> good{"00211221", "11221121", "22112211", "11200211", "22100122", "11222211", "22111122", "11222211"};
    std::vector<std::string> shared = good;
    shared[1] = "01221121", shared[2] = "02112211", shared[3] = "00000211";  // (0, 0) joins the group at (3, 3)
    std::vector<std::string> lone = good;
    lone[3] = "11210211", lone[4] = "22120122";  // (3, 3) alone
    for (const Case& c : {Case{"good", good, 8, ""}, Case{"one group", shared, 20, "shares columns"},
                          Case{"lone tile", lone, 8, "(3, 3) starts in a yellow group"}, Case{"meter filled at once", good, 4, "fills with the first group"},
                          Case{"a move limit", good, 8, "no move limit", 20}}) {
        SCOPED_TRACE(c.name);
        LevelText first;
        first.moves = "<_nMovesAllowed>" + std::to_string(c.moves) + "</_nMovesAllowed>";
        first.goal.clear();
        first.stars = "<StarThresholds><ST_1>10</ST_1><ST_2>20</ST_2><ST_3>30</ST_3></StarThresholds>";
        first.layout = "\n";
        for (const auto& r : c.rows) first.layout += "\t\t" + r + "\n";
        first.colourSlots = "<Color_0>" + W + yellow + "<_nMeterThreshold>" + std::to_string(c.threshold) + "</_nMeterThreshold></Color_0>" + others;
        testsupport::TempDir dir("zintaro-lint");
        levels::LevelFileView view;
        std::string found;
        for (const auto& f : lintText(file({first.text(), LevelText().text()}), dir, view)) {
            if (f.rule == "tutorial.level1" || (f.level == 1 && f.rule.rfind("form.", 0) == 0)) found += f.message + "\n";
        }
        if (c.says.empty()) EXPECT_EQ(found, "");
        else EXPECT_NE(found.find(c.says), std::string::npos) << found;
    }
}

// The goal strategy taps what the goal needs: the pair beside a mask rather
// than a bigger group elsewhere; the largest strategy takes the bigger group.
TEST(GoalStrategy, TapsWhatTheGoalNeeds) {
    auto parsed = zintaro::game::settings::levels::LevelFile::parse(
        file({"<Level><_nMovesAllowed>9</_nMovesAllowed><_gLayout>\n"
              "\t\t0000\n\t\t1212\n\t\t2121\n\t\t11b2\n\t</_gLayout>" +
              colours(3) + "<GoalCriteria><_nDoClearBaddies>1</_nDoClearBaddies></GoalCriteria></Level>"}),
        "goal.xml");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    struct Case {
        boardsim::Player::Strategy strategy;
        std::pair<int, int> cell;
    };
    for (const Case& c : {Case{boardsim::Player::Strategy::Goal, {0, 3}}, Case{boardsim::Player::Strategy::Largest, {0, 0}}}) {
        zintaro::utils::GameRandom::seedDefaults(1);
        boardsim::BoardSim sim;
        boardsim::Player player(sim, false);
        sim.buildLevel(*parsed.levels[0]);
        player.settle();
        EXPECT_EQ(player.choose(c.strategy), c.cell);
    }
}

// ST_1 at or below every winning score (the score goal when there is one),
// the three strictly increasing.
TEST(Tune, StarThresholdsFromWinningScores) {
    struct Case {
        std::vector<double> wins;
        double required;
        int expected[3];
    };
    const std::vector<Case> cases{
        {{4200, 5100, 6000, 8800, 12000}, 0, {3100, 6000, 12000}},
        {{4200, 5100, 6000, 8800, 12000}, 4000, {4000, 6000, 12000}},
        {{300, 310, 320}, 0, {220, 310, 320}},
        {{1000, 1000, 1000}, 1000, {1000, 1100, 1200}},
    };
    for (const Case& c : cases) {
        int out[3];
        levels::starThresholds(c.wins, c.required, out);
        EXPECT_EQ(std::vector<int>(out, out + 3), std::vector<int>(c.expected, c.expected + 3));
        EXPECT_LE(out[0], *std::min_element(c.wins.begin(), c.wins.end()));
    }
}

}  // namespace

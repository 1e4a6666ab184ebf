// The level tools' kit over the real model: the lint's rules, the
// campaign's rules and bands, the report, the simulator's goal strategy and
// the star thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "zintaro-boardsim/BoardSim.h"
#include "zintaro-boardsim/Player.h"
#include "zintaro-levels/Campaign.h"
#include "zintaro-levels/LevelKit.h"
#include "zintaro-levels/Lint.h"
#include "zintaro-levels/Rate.h"
#include "zintaro-levels/Report.h"
#include "zintaro-levels/Tune.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/utils/GameRandom.h"

namespace {

// Builds small level files as text, writes them to temporary folders and lets the level kit judge
// them. Text runs from LevelText through text() and file() into LevelFileView::read, and the view
// then goes to lint, campaignFindings or rate. The band tests play no games: CampaignGames makes
// up the results that rate works on. The last two tests stand apart, checking the simulated
// player's choice and the star thresholds. W gives a colour slot a weight of 1, since the lint
// refuses a weight of 0.
const std::string W = "<_nWeight>1</_nWeight>";

// Writes slots Color_0 to Color_(n-1), each with weight 1. The text in first goes into Color_0
// alone, after its weight.
std::string colours(int n, const std::string& first = "") {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "<Color_" + std::to_string(i) + ">" + W + (i == 0 ? first : "") + "</Color_" + std::to_string(i) + ">";
    }
    return s;
}

// Starts with a line break and puts two tabs before each row. The indent matters, because the lint
// takes a space in a grid line for a cell.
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
    // ST_1 equals the score goal of 500, which the lint accepts; the case that raises it to 600 is
    // refused. Change the goal and this line together.
    std::string stars = "<StarThresholds><ST_1>500</ST_1><ST_2>900</ST_2><ST_3>1500</ST_3></StarThresholds>";
    // Stands last inside the level and is empty by default. Cases use it for elements a plain
    // level lacks, such as glass or flags.
    std::string extra;
    // The parts are joined as they stand, with no check, so a case can put broken text into a
    // single part and keep the rest valid.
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

// One fault and the finding it must cause. The level counts from 1, and the rule "load" marks
// faults for which the file is refused as a whole.
struct LintCase {
    const char* name;
    int level;  // where the mutated level stands (5 levels in the file)
    LevelText mutated;
    std::string rule;
    std::string says;  // a part of the message
};

// GoogleTest finds this overload through the argument's type and prints the case by its name
// instead of dumping its bytes.
void PrintTo(const LintCase& c, std::ostream* os) { *os << c.name; }

// Takes a plain function pointer, so the lambdas in the table must not capture anything. Each call
// starts from a fresh default level, which keeps the cases independent.
LevelText with(void (*edit)(LevelText&)) {
    LevelText t;
    edit(t);
    return t;
}

// The view is an out parameter because describe needs it later to turn findings into text. Both
// calls of a test write the same levels.xml, so the second file replaces the first.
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
    // The five levels are identical and may break rules about variety. The check below therefore
    // asks only for the case's own rule at its own level, not for an empty list.
    std::vector<std::string> plain(5, LevelText().text());
    levels::LevelFileView view;
    for (const auto& f : lintText(file(plain), dir, view)) {
        EXPECT_FALSE(f.rule == c.rule && f.level == c.level) << "the plain file already has: " << levels::describe(view, f);
    }
    std::vector<std::string> broken = plain;
    // Level numbers start at 1 and the vector at 0, so level 5 is broken[4].
    broken[size_t(c.level - 1)] = c.mutated.text();
    std::string seen;
    bool found = false;
    for (const auto& f : lintText(file(broken), dir, view)) {
        const std::string text = levels::describe(view, f);
        // A load error concerns the whole file, so its level is not compared; the wording in says
        // has to identify it.
        if (f.rule != c.rule || (c.rule != "load" && f.level != c.level)) continue;
        seen += text + "\n";
        // One rule can give several findings on a level. One with the right wording is enough; the
        // others are kept in seen for the failure message.
        if (text.find(c.says) == std::string::npos) continue;
        found = true;
        EXPECT_TRUE(f.error) << text;
        EXPECT_NE(text.find(view.path), std::string::npos) << text;
    }
    EXPECT_TRUE(found) << "no " << c.rule << " finding saying \"" << c.says << "\"; found:\n" << seen;
}

// Where a case adds a line to grid(6, 5), the board keeps six rows and the added line is row 5,
// counted from 0. Cells in messages are written column first, so its first cell is (0, 5).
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
                     // Both halves are needed for this rule: the board has H next to an immovable
                     // x, and the goal asks for immovable tiles to be cleared.
                     t.layout = grid(6, 5) + "\t\tH.x...\n";
                     t.goal = "<GoalCriteria><_nDoClearImmovableTiles>1</_nDoClearImmovableTiles></GoalCriteria>";
                 }),
                 "form.black-hole-immovable", "black hole"},
        LintCase{"glass_under_a_hole", 5,
                 with([](LevelText& t) {
                     // The glass on the last row covers (0, 5) and (1, 5). Only (0, 5) lies under
                     // the hole, so that is the cell the message must name.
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
                     // Cleared first, or the default Color_0 to Color_2 would be in the level
                     // twice.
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
    // The Levels and data tags are left open, so the text is not well-formed XML.
    const auto findings = lintText("<data><Levels><Level><_gLayout>00</_gLayout></Level>", dir, view);
    // Exactly one finding is expected, even though the level also lacks moves, colours and a goal.
    // The assert also guards the findings[0] below.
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
        // With -1 the level has no move limit, as the first level should. The last case sets 20
        // and expects that to be refused.
        int moves = -1;
    };
    const std::string yellow = "<_nPowerupType>EmptyForFUE</_nPowerupType><_nColorDisplayOverride>2</_nColorDisplayOverride>";
    const std::string others = "<Color_1>" + W + "<_nColorDisplayOverride>0</_nColorDisplayOverride></Color_1><Color_2>" + W +
                               "<_nColorDisplayOverride>4</_nColorDisplayOverride></Color_2>";
    // The digit 0 is the yellow slot. Row 3 "11200211" and row 4 "22100122" hold a group of four
    // in columns 3 and 4; row 0 holds a pair in columns 0 and 1. A threshold of 8 is more than the
    // four tiles, while 4 is filled by the first tap.
    const std::vector<std::string> good{"00211221", "11221121", "22112211", "11200211", "22100122", "11222211", "22111122", "11222211"};
    std::vector<std::string> shared = good;
    // Column 0 now runs down from (0, 0) to row 3, which is yellow from column 0 to 4, making one
    // group of 11. The case uses a threshold of 20 so that the meter does not fill and add a fault
    // of its own.
    shared[1] = "01221121", shared[2] = "02112211", shared[3] = "00000211";  // (0, 0) joins the group at (3, 3)
    std::vector<std::string> lone = good;
    lone[3] = "11210211", lone[4] = "22120122";  // (3, 3) alone
    for (const Case& c : {Case{"good", good, 8, ""}, Case{"one group", shared, 20, "shares columns"},
                          Case{"lone tile", lone, 8, "(3, 3) starts in a yellow group"}, Case{"meter filled at once", good, 4, "fills with the first group"},
                          Case{"a move limit", good, 8, "no move limit", 20}}) {
        SCOPED_TRACE(c.name);
        LevelText first;
        first.moves = "<_nMovesAllowed>" + std::to_string(c.moves) + "</_nMovesAllowed>";
        // The plain level's score goal goes too; the "good" case shows that a first level with
        // neither goal nor move limit is accepted.
        first.goal.clear();
        first.stars = "<StarThresholds><ST_1>10</ST_1><ST_2>20</ST_2><ST_3>30</ST_3></StarThresholds>";
        first.layout = "\n";
        for (const auto& r : c.rows) first.layout += "\t\t" + r + "\n";
        first.colourSlots = "<Color_0>" + W + yellow + "<_nMeterThreshold>" + std::to_string(c.threshold) + "</_nMeterThreshold></Color_0>" + others;
        testsupport::TempDir dir("zintaro-lint");
        levels::LevelFileView view;
        std::string found;
        for (const auto& f : lintText(file({first.text(), LevelText().text()}), dir, view)) {
            // Collects the first level's own rule and whatever starts with "form." on level 1.
            // Findings of other rules are left out, as a file of two levels is no full campaign.
            if (f.rule == "tutorial.level1" || (f.level == 1 && f.rule.rfind("form.", 0) == 0)) found += f.message + "\n";
        }
        if (c.says.empty()) EXPECT_EQ(found, "");
        else EXPECT_NE(found.find(c.says), std::string::npos) << found;
    }
}

// ---- the campaign

// A campaign of `count` small levels, each with a layout and a silhouette of its
// own (a hole at its own cell), a score goal and no meter; the levels after 120
// are hardcore.
std::vector<LevelText> campaign(int count) {
    // A size_t does not convert to a LevelText, so the braces pick the vector's size constructor
    // and give count default levels.
    std::vector<LevelText> list{size_t(count)};
    for (int i = 0; i < count; ++i) {
        // The hole walks through 36 cells of a six by six area, then the board grows by one row
        // and the walk starts again. Level 41 has i = 40: seven rows, with the hole in row 0,
        // column 4. Height and hole together keep each layout and outline unique.
        std::vector<std::string> rows(size_t(6 + i / 36), std::string(6, '.'));
        rows[size_t(i % 36 / 6)][size_t(i % 6)] = '#';
        list[size_t(i)].layout = "\n";
        for (const auto& r : rows) list[size_t(i)].layout += "\t\t" + r + "\n";
        if (i + 1 > 120) list[size_t(i)].extra = "<_bIsHardcoreLevel>true</_bIsHardcoreLevel>";
    }
    return list;
}

std::string text(const std::vector<LevelText>& list) {
    std::vector<std::string> texts;
    for (const auto& l : list) texts.push_back(l.text());
    return file(texts);
}

// Puts `ch` in the first free cell of row 0 (`at` from the left) of a level.
void place(LevelText& level, char ch, size_t at = 1) {
    // Finds the first row by its two tabs, so the layout must have the form that campaign()
    // writes.
    const size_t row = level.layout.find("\t\t") + 2;
    size_t cell = row + at;
    // A level from campaign() has a single hole, so one step aside is enough. On level 2 the hole
    // is in column 1 and the character lands in column 2.
    if (level.layout[cell] == '#') ++cell;
    level.layout[cell] = ch;
}

// Replaces the colour slots with exactly three, the first ones carrying the given powerups with a
// threshold of 9 and the rest a weight alone. A second call on a level drops what the first one
// set, and names after the third are ignored.
void meters(LevelText& level, const std::vector<std::string>& powerups) {
    level.colourSlots.clear();
    for (size_t i = 0; i < 3; ++i) {
        level.colourSlots += "<Color_" + std::to_string(i) + ">" + W +
                             (i < powerups.size() ? "<_nPowerupType>" + powerups[i] + "</_nPowerupType><_nMeterThreshold>9</_nMeterThreshold>"
                                                  : "") +
                             "</Color_" + std::to_string(i) + ">";
    }
}

struct CampaignCase {
    const char* name;
    int count;
    // Each edit is applied to a fresh campaign(count). The bad one must raise the rule at the
    // given level, the good one must leave no finding of that rule at any level.
    std::function<void(std::vector<LevelText>&)> bad, good;
    std::string rule;
    int level;
    std::string says;
};

// Each campaign rule finds its fault in a campaign that breaks it, at the level
// that breaks it, and nothing in the same campaign kept.
TEST(CampaignRules, FindTheFaultAndNothingInAKeptCampaign) {
    // Takes level numbers counted from 1. The cases below hold it by reference, which works
    // because they run inside this test.
    auto walls = [](std::vector<LevelText>& l, std::vector<int> numbers) {
        for (int n : numbers) place(l[size_t(n - 1)], 'x');
    };
    const std::vector<CampaignCase> cases{
        {"two new things at once", 6,
         [](auto& l) {
             // Level 3 is the first with a wall and also the first with a Col meter, so two things
             // are new there.
             for (int n = 3; n <= 6; ++n) place(l[size_t(n - 1)], 'x'), meters(l[size_t(n - 1)], {"Col"});
         },
         [](auto& l) {
             // The meter now starts at level 2 and the wall at level 3, which leaves one new thing
             // for each of the two levels.
             for (int n = 2; n <= 6; ++n) meters(l[size_t(n - 1)], {"Col"});
             for (int n = 3; n <= 6; ++n) place(l[size_t(n - 1)], 'x');
         },
         "campaign.one-new-thing", 3, "at once"},
        {"a level after the first that lacks it", 8, [&](auto& l) { walls(l, {3, 4, 6}); }, [&](auto& l) { walls(l, {3, 4, 5, 6}); },
         "campaign.taught-again", 5, "first came at level 3"},
        {"the combination's pair met before", 33,
         [](auto& l) { meters(l[32], {"Bomb", "Col"}), meters(l[19], {"Bomb", "Col"}); },
         [](auto& l) { meters(l[32], {"Bomb", "Col"}), meters(l[19], {"Bomb", "Row"}); }, "campaign.first-pair", 20, "Bomb and Col"},
        {"the strongest walls never back", 132, [&](auto& l) { for (int n = 121; n <= 124; ++n) place(l[size_t(n - 1)], 'Y'); },
         [&](auto& l) {
             // Level 130 brings the walls back after the first run of four. The bad edit stops at
             // 124 although the campaign goes on to 132.
             for (int n : {121, 122, 123, 124, 130}) place(l[size_t(n - 1)], 'Y');
         },
         "campaign.hardcore-return", 121, "later hardcore level"},
        {"five score goals in a row", 9, [](auto&) {},
         [](auto& l) {
             // The wall gives the new goal something to clear. With level 5 changed, score goals
             // run over levels 1 to 4 and 6 to 9, four in a row each time, one short of the run
             // that is refused.
             place(l[4], 'x');
             l[4].goal = "<GoalCriteria><_nDoClearImmovableTiles>1</_nDoClearImmovableTiles></GoalCriteria>";
         },
         "campaign.goal-run", 5, "score on levels 1 to 5"},
        {"a layout again", 5, [](auto& l) { l[3].layout = l[1].layout; }, [](auto&) {}, "campaign.layout-repeat", 4, "level 2"},
        {"one silhouette for a zone", 9,
         [](auto& l) {
             // A colour tile takes the place of the hole. The nine layouts still differ, so they
             // are not repeats, but all of them have the same full six by six outline.
             for (size_t i = 0; i < l.size(); ++i) {
                 std::vector<std::string> rows(6, std::string(6, '.'));
                 rows[i / 6][i % 6] = '0';
                 l[i].layout = "\n";
                 for (const auto& r : rows) l[i].layout += "\t\t" + r + "\n";
             }
         },
         [](auto&) {}, "campaign.silhouettes", 1, "1 board sizes"},
        {"one powerup on most of a zone", 9,
         [](auto& l) {
             // Col stands on levels 2 to 8, which is 7 of 9 and too many. The good edit stops at
             // level 7, and 6 of 9 is accepted.
             for (int n = 2; n <= 8; ++n) meters(l[size_t(n - 1)], {"Col"});
             meters(l[8], {"Row", "Bomb"});
         },
         [](auto& l) {
             for (int n = 2; n <= 7; ++n) meters(l[size_t(n - 1)], {"Col"});
             meters(l[7], {"Row"}), meters(l[8], {"Bomb", "Row"});
         },
         "campaign.meter-mix", 1, "Col is a meter on 7 of its 9 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("zintaro-campaign");
        for (bool broken : {true, false}) {
            // Built anew for each pass, since the edits change the list in place.
            auto list = campaign(c.count);
            (broken ? c.bad : c.good)(list);
            const auto view = levels::LevelFileView::read(dir.write("levels.xml", text(list)).string());
            ASSERT_TRUE(view.ok()) << view.error;
            std::string seen;
            bool found = false;
            for (const auto& f : levels::campaignFindings(view)) {
                if (f.rule != c.rule) continue;
                seen += levels::describe(view, f) + "\n";
                // Level, severity and wording must all fit within one finding; matches spread over
                // several findings do not count.
                found |= f.level == c.level && f.error && f.message.find(c.says) != std::string::npos;
            }
            if (broken) EXPECT_TRUE(found) << "no " << c.rule << " at level " << c.level << " saying \"" << c.says << "\"; found:\n" << seen;
            else EXPECT_EQ(seen, "") << "the kept campaign";
            // The lint holds the campaign's rules too, as errors.
            const auto all = levels::lint(view);
            // The same fault has to come out of lint as well, as an error at the same level. The
            // kept campaign must not have it there, though other lint findings are allowed.
            const bool linted = std::any_of(all.begin(), all.end(), [&](const levels::Finding& f) {
                return f.rule == c.rule && f.level == c.level && f.error;
            });
            EXPECT_EQ(linted, broken);
        }
    }
}

// Games of a campaign: each level won by the strong player and by the weak
// one in the given shares of 20 games, on top of the share its zone aims at.
struct CampaignGames {
    // Keys are level numbers and values are shares from 0 to 1. A level that is not listed gets
    // its zone's share for the strong player and 0.5 for the weak one.
    std::map<int, double> strong, weak;
    std::map<int, int> deadEnds, fullLengthNoMoves;  // games ending with no possible move, with moves left or none
    levels::RatedGames games(const levels::LevelFileView& file) const {
        levels::RatedGames played{levels::RATING_FIRST_SEED, 20, "goal", {}, "random", {}};
        for (int n = 1; n <= file.count(); ++n) {
            const auto kind = levels::kindOf(file.level(n), n);
            // Tutorial and rate prompt levels are set to 0.9 whatever their zone. Zones 0 to 3
            // take their value from ZONE_TARGETS, and later ones get 0.5. The zone check also
            // keeps the index inside the values used here.
            const double zoneShare = kind == levels::LevelKind::Tutorial || kind == levels::LevelKind::RatePrompt ? 0.9
                                     : levels::zoneOf(n) < 4 ? levels::ZONE_TARGETS[levels::zoneOf(n)]
                                                             : 0.5;
            const int moves = file.level(n).movesData().movesAllowed();
            auto share = [&](const std::map<int, double>& m, double otherwise) { return m.count(n) ? m.at(n) : otherwise; };
            // Conversion to int cuts off the fraction, so 0.5 is added to round to the nearest
            // game. A share of 0.85 becomes 17 wins and 0.25 becomes 5.
            const int wins = int(share(strong, zoneShare) * 20 + 0.5), weakWins = int(share(weak, 0.5) * 20 + 0.5);
            const int stuck = deadEnds.count(n) ? deadEnds.at(n) : 0, full = fullLengthNoMoves.count(n) ? fullLengthNoMoves.at(n) : 0;
            for (int g = 0; g < 20; ++g) {
                levels::GameResult r;
                r.level = n;
                r.seed = levels::RATING_FIRST_SEED + unsigned(g);
                // Wins come first and the losses follow. With 17 wins, games 0 to 16 are won and
                // 17 to 19 are lost.
                r.won = g < wins;
                r.score = 1000;
                r.stars = r.won ? 1 : 0;
                r.movesUsed = moves;
                r.reason = r.won ? "GAMEOVER_REASON_WIN" : "GAMEOVER_REASON_MOVES_EMPTY";
                // Only lost games can end without a possible move. The first stuck ones end three
                // moves early and the next full ones use up their moves. If there are fewer losses
                // than stuck + full, the surplus is dropped.
                if (!r.won && g - wins < stuck + full) {
                    r.reason = "GAMEOVER_REASON_NO_MATCHABLE_TILES";
                    if (g - wins < stuck) r.movesUsed = moves - 3;
                }
                played.games.push_back(r);
                // The weak player's game copies everything but the win, so its win share is the
                // only figure that is set for it.
                levels::GameResult w = r;
                w.won = g < weakWins;
                played.weakGames.push_back(w);
            }
        }
        return played;
    }
};

// A campaign that keeps the file's rules: masks first at level 4, Col, Row and
// Bomb each brought alone and offered on the three levels after it, then in
// turn; level 33 pairs Bomb and Col for the first time; score goals and
// combinations alternate.
std::vector<LevelText> ratedCampaign() {
    auto list = campaign(132);
    for (int n = 4; n <= 7; ++n) place(list[size_t(n - 1)], 'b');
    // Each new powerup appears on its first level and on the three after it: Col on 2 to 5, Row on
    // 5 to 8, Bomb on 8 to 11. Levels 5 and 8 overlap, but just one of their two powerups is new.
    const std::map<int, std::vector<std::string>> first{{2, {"Col"}},        {3, {"Col"}},  {4, {"Col"}},  {5, {"Col", "Row"}},
                                                        {6, {"Row"}},        {7, {"Row"}},  {8, {"Row", "Bomb"}}, {9, {"Bomb"}},
                                                        {10, {"Bomb"}},      {11, {"Bomb"}}, {33, {"Bomb", "Col"}}};
    const std::vector<std::string> turn{"Row", "Col", "Bomb"};
    for (int n = 2; n <= 132; ++n) {
        // Levels outside the table take their powerup by the remainder of n by 3: 12 gives Row, 13
        // Col and 14 Bomb. The loop starts at 2, so level 1 stays without a meter.
        const auto powerups = first.count(n) ? first.at(n) : std::vector<std::string>{turn[size_t(n % 3)]};
        auto& level = list[size_t(n - 1)];
        meters(level, powerups);
        if (n % 2 == 0) {
            // The combination is made from the level's own first meter, because a goal for a
            // powerup that no meter gives is refused. Odd levels keep the score goal, which breaks
            // up runs of one kind.
            const std::string combo = "_nPowerupCombo_" + powerups.front();
            level.goal = "<GoalCriteria><" + combo + ">1</" + combo + "></GoalCriteria>";
        }
    }
    return list;
}

// Writes the campaign, reads it back into view and rates all its levels on the made-up games. The
// edit changes the file's content only; the games are then derived from the file as read. An empty
// edit tests false and is skipped.
levels::Rating rateCampaign(const CampaignGames& games, testsupport::TempDir& dir, levels::LevelFileView& view,
                            const std::function<void(std::vector<LevelText>&)>& edit = {}) {
    auto list = ratedCampaign();
    if (edit) edit(list);
    view = levels::LevelFileView::read(dir.write("levels.xml", text(list)).string());
    std::vector<int> numbers;
    for (int n = 1; n <= view.count(); ++n) numbers.push_back(n);
    return levels::rate(view, numbers, games.games(view));
}

// Each played band finds its fault in the rating of a campaign that leaves it,
// at the level that leaves it; a rating on the zones' targets keeps every band.
TEST(CampaignBands, JudgedOnTheRating) {
    struct Case {
        const char* name;
        CampaignGames games;
        std::string band;  // empty: every band holds
        // 0 stands for a fault that belongs to a zone or to the whole campaign rather than to one
        // level.
        int level = 0;
        std::string says;
        std::function<void(std::vector<LevelText>&)> edit = {};
    };
    CampaignGames flatZone;
    for (int n = 10; n <= 76; ++n) {  // zone 2 eases off too, so the zones still fall
        // Levels 10 to 36 get 14 wins in 20 and the later ones 13. Tutorial and rate prompt levels
        // keep their own share of 0.9, so only the regular levels pull the zone's median to 70 %.
        if (!levels::isTutorialLevel(n) && !levels::isRatePromptLevel(n)) flatZone.strong[n] = n < 37 ? 0.7 : 0.65;
    }
    // The braces of the games list strong, weak, deadEnds and fullLengthNoMoves in that order.
    // Several cases come in pairs around a limit: after a spike at level 50, 16 wins on level 51
    // are relief and 15 are not; a first level may have 17 wins but not 16; one early dead end is
    // a fault, while two on the last move are none.
    const std::vector<Case> cases{
        {"on the targets", {}, "", 0, ""},
        {"zone 1 too hard", flatZone, "ramp", 0, "zone 1's median is 70.0 %"},
        {"an easy hardcore level", {{{125, 0.6}}, {}, {}, {}}, "ramp", 125, "not below zone 3's median"},
        {"a spike without relief", {{{50, 0.5}, {51, 0.75}}, {}, {}, {}}, "relief", 50, "no relief"},
        {"a spike with relief", {{{50, 0.5}, {51, 0.8}}, {}, {}, {}}, "", 0, ""},
        {"two hard levels in a row", {{{126, 0.4}, {127, 0.4}}, {}, {}, {}}, "relief", 127, "two levels in a row"},
        {"a hard first level", {{{4, 0.8}}, {}, {}, {}}, "teaching", 4, "is won 80.0 %, below its zone's band's low edge of 85.0 %"},
        {"a first level at its band's low edge", {{{4, 0.85}}, {}, {}, {}}, "", 0, ""},
        {"lianas that end levels", {{}, {}, {{30, 1}}, {}}, "dead ends", 30, "1 of 20 games"},
        {"no possible move on the last move", {{}, {}, {}, {{30, 2}}}, "", 0, ""},
        {"the weak player stuck on level 9", {{}, {{9, 0.25}}, {}, {}}, "weak player", 9, "wins 25.0 %"},
        {"the weak player stuck past the first levels", {{}, {{11, 0.0}}, {}, {}}, "", 0, ""},
        {"the file's rules: a layout again", {}, "variety", 60, "the same layout as level 59",
         [](auto& l) { l[59].layout = l[58].layout; }},
        {"the file's rules: a first level that is not alone", {}, "teaching", 8, "at once", [](auto& l) { place(l[7], 'x'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("zintaro-bands");
        levels::LevelFileView view;
        const auto rating = rateCampaign(c.games, dir, view, c.edit);
        std::string seen;
        bool found = false;
        for (const auto& b : rating.bands) {
            // All levels have games in the rating, so no band may be left unjudged. Otherwise a
            // band could seem to hold merely because nothing was checked.
            EXPECT_TRUE(b.judged) << b.name;
            for (const auto& [level, why] : b.faults) {
                seen += b.name + " " + std::to_string(level) + ": " + why + "\n";
                found |= b.name == c.band && level == c.level && why.find(c.says) != std::string::npos;
            }
        }
        // An empty band name asks for a clean result: no fault in any band, floors met, and no
        // campaign remark on any level.
        if (c.band.empty()) {
            EXPECT_EQ(seen, "");
            EXPECT_TRUE(rating.allAboveFloors());
            for (const auto& l : rating.levels) EXPECT_TRUE(l.campaign.empty()) << l.level;
        } else {
            EXPECT_TRUE(found) << "no " << c.band << " fault at level " << c.level << " saying \"" << c.says << "\"; found:\n" << seen;
            EXPECT_FALSE(rating.allInBand());
            EXPECT_TRUE(rating.allAboveFloors()) << "a campaign band is not a floor";
            // Faults with level 0 have no level to look up. For the others, the level itself must
            // count as out of its band too.
            if (c.level) {
                EXPECT_FALSE(rating.level(c.level)->inBand());
            }
        }
    }
}

// The report's verdict names exactly the bands its table marks as not
// holding, and a level out of a band says so in its row.
TEST(CampaignBands, TheReportAgreesWithItself) {
    // The first campaign is on its targets. The second breaks the relief band at level 50 and the
    // weak player's band at level 9, where a share of 0.1 makes 2 wins.
    for (const CampaignGames& games : {CampaignGames{}, CampaignGames{{{50, 0.5}, {51, 0.75}}, {{9, 0.1}}, {}, {}}}) {
        testsupport::TempDir dir("zintaro-report");
        levels::LevelFileView view;
        const auto rating = rateCampaign(games, dir, view);
        std::ostringstream report;
        levels::writeReport(view, rating, "zintaro-levels rate levels.xml", "difficulty.png", report);
        const std::string md = report.str();
        std::set<std::string> failing, named;
        std::istringstream lines(md);
        std::string verdict;
        for (std::string line; std::getline(lines, line);) {
            // The first line that begins with bold marks is taken as the verdict, so the report
            // must not put another such line before it.
            if (line.rfind("**", 0) == 0 && verdict.empty()) verdict = line;
            // Cuts the band's name out of the first table cell: it skips "| " and stops before the
            // next " |", so a row "| lint | ..." gives "lint".
            if (line.find("| **does not hold**") != std::string::npos) failing.insert(line.substr(2, line.find(" |") - 2));
        }
        // The names follow ": " and end with ".**", which is cut off here. They are split at
        // commas, so a band's name must not contain one.
        if (const size_t colon = verdict.find(": "); colon != std::string::npos) {
            std::istringstream names(verdict.substr(colon + 2, verdict.size() - colon - 2 - std::string(".**").size()));
            // The comparison yields 1 for a leading space and 0 otherwise, so substr drops the
            // space that follows each comma.
            for (std::string name; std::getline(names, name, ',');) named.insert(name.substr(name.front() == ' '));
        } else {
            EXPECT_EQ(verdict, "**Every band holds.**");
        }
        // Comparing sets checks both directions: no band named without a failing row, and no
        // failing row left out of the verdict. Order does not matter.
        EXPECT_EQ(named, failing) << verdict;
        EXPECT_TRUE(failing.count("lint")) << "the small campaign breaks the file's rules";
        EXPECT_NE(md.find("![Win rate by level, both players](difficulty.png)"), std::string::npos);
        for (const auto& l : rating.levels) {
            // Level and zone together find the table row, as a level number alone could also match
            // elsewhere in the text.
            const std::string row = "| " + std::to_string(l.level) + " | " + std::to_string(l.zone) + " |";
            const size_t at = md.find(row);
            ASSERT_NE(at, std::string::npos) << row;
            const std::string line = md.substr(at, md.find('\n', at) - at);
            // The mark has to be there for a level out of its band and absent for one inside it.
            EXPECT_EQ(line.find("**out**") != std::string::npos, !l.inBand()) << line;
        }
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
        // Seeded again for each strategy, so that both start from the same random numbers and
        // differ only in how they choose.
        zintaro::utils::GameRandom::seedDefaults(1);
        boardsim::BoardSim sim;
        boardsim::Player player(sim, false);
        sim.buildLevel(*parsed.levels[0]);
        // The board is built and settled before choose is asked, so the choice is made on a board
        // at rest.
        player.settle();
        // The 1s at (0, 3) and (1, 3), joined by the one at (1, 2), touch the mask at (2, 3), so
        // Goal takes them. Largest takes the four 0s of the top row. The cell returned is the
        // leftmost of the bottom or top row.
        EXPECT_EQ(player.choose(c.strategy), c.cell);
    }
}

// ST_1 at or below every winning score (the score goal when there is one),
// the three strictly increasing.
TEST(Tune, StarThresholdsFromWinningScores) {
    struct Case {
        std::vector<double> wins;
        // 0 means the level has no score goal; otherwise ST_1 is expected to equal this score.
        double required;
        int expected[3];
    };
    // In the first three rows the second star is the middle win and the third the highest, 6000
    // and 12000 for the five scores. Three equal wins of 1000 would give three equal stars, so the
    // last row expects them spread to 1000, 1100 and 1200.
    const std::vector<Case> cases{
        {{4200, 5100, 6000, 8800, 12000}, 0, {630, 6000, 12000}},
        {{4200, 5100, 6000, 8800, 12000}, 4000, {4000, 6000, 12000}},
        {{300, 310, 320}, 0, {40, 310, 320}},
        {{1000, 1000, 1000}, 1000, {1000, 1100, 1200}},
    };
    for (const Case& c : cases) {
        int out[3];
        levels::starThresholds(c.wins, c.required, out);
        // Compared as vectors so that a failure prints all three thresholds at once.
        EXPECT_EQ(std::vector<int>(out, out + 3), std::vector<int>(c.expected, c.expected + 3));
        // Even the lowest win must earn the first star. The table keeps each required score at or
        // below its lowest win, so this holds with a score goal too.
        EXPECT_LE(out[0], *std::min_element(c.wins.begin(), c.wins.end()));
    }
}

}  // namespace

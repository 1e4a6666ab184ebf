/*
 * Parses small level documents built from text pieces and checks the level parameters that come
 * out, then checks that faulty documents give an error and no levels. Most tests put one level
 * body into a common frame and look at one group of settings: grids, colour slots, goals, star
 * thresholds or preset tiles. The colour tests also reset a parsed level, because the display
 * colours are shuffled at that point and not during parsing. A scripted random source makes that
 * shuffle repeatable. The fault cases share one check on the file name and the wording of the
 * error.
 */
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/game/settings/levels/LevelXml.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScriptedRandom.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"

using namespace zintaro::game::settings::levels;

namespace {
// One level inside the shipped file's frame.
std::string file(const std::string& levelBody) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data><Levels><Level>" + levelBody + "</Level></Levels></data>";
}
// Weights 2, 1 and 1 add up to 4, which gives shares that doubles hold exactly. Three slots are
// also the limit that the fault cases rely on when they name slot 4 or 5.
const std::string COLORS3 =
    "<Color_0><_nWeight>2</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
    "<Color_2><_nWeight>1</_nWeight></Color_2>";
// Three columns by two rows of empty cells, with line breaks and tabs around them that the parser
// has to remove. The tests for tiles outside the grid depend on this size.
const std::string LAYOUT = "<_gLayout type=\"GridArray\">\n\t\t...\n\t\t...\n\t</_gLayout>";

// Returns the first level of the parsed document. If parsing fails, the failure is recorded and an
// empty LevelParams is returned, so the calling test goes on without a null pointer.
std::unique_ptr<LevelParams> one(const std::string& body) {
    auto r = LevelFile::parse(file(body), "levels.xml");
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok() || r.levels.empty()) return std::make_unique<LevelParams>();
    return std::move(r.levels[0]);
}
}  // namespace

TEST(LevelFile, LevelsInDocumentOrderWithAnyElementNames) {
    // Levels are found by their place in the tree and not by name: root, L, A and B stand where
    // the usual frame has data, Levels and Level. The key is text, so "2s" is a valid one.
    auto r = LevelFile::parse("<root><L><A>" + COLORS3 + LAYOUT + "<_sKey>1</_sKey></A><B>" + COLORS3 + LAYOUT +
                                  "<_sKey>2s</_sKey></B></L></root>",
                              "f.xml");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.levels.size(), 2u);
    EXPECT_EQ(r.levels[0]->currentLevelKey(), "1");
    EXPECT_EQ(r.levels[1]->currentLevelKey(), "2s");
}

TEST(LevelFile, SimpleElementsAndTheirDefaults) {
    // An empty key reads like an absent one, and the flag is compared by case, so "True" does not
    // count as true. Undo is the setting that is on when its element is absent.
    auto p = one(COLORS3 + LAYOUT + "<_sKey></_sKey><_bIsRegularLevelsEnd>True</_bIsRegularLevelsEnd>");
    EXPECT_EQ(p->currentLevelKey(), "[unspecified]");
    EXPECT_EQ(p->currentFUELevelID(), -1);
    EXPECT_EQ(p->movesData().movesAllowed(), 0);
    EXPECT_TRUE(p->undoButtonVisible());
    EXPECT_FALSE(p->isRegularLevelsEnd());
    EXPECT_FALSE(p->isHardcoreLevel());
    EXPECT_TRUE(p->glassLayoutArray().empty());
    EXPECT_TRUE(p->extraPropertiesSpacesLayoutArray().empty());
    EXPECT_TRUE(p->specificTiles().empty());
    EXPECT_TRUE(p->starsData().getCurrentStarThresholds().empty());

    // A move count of -1 passes through unchanged in both the current and the base value, and 3.9
    // is cut to 3.
    auto q = one(COLORS3 + LAYOUT +
                 "<_nMovesAllowed>-1</_nMovesAllowed><_nFUELevelID>3.9</_nFUELevelID><_nDoShowUndoButton>0"
                 "</_nDoShowUndoButton><_bIsRegularLevelsEnd>true</_bIsRegularLevelsEnd><_bIsHardcoreLevel>true"
                 "</_bIsHardcoreLevel>");
    EXPECT_EQ(q->movesData().movesAllowed(), -1);
    EXPECT_EQ(q->baseMovesAllowed(), -1);
    EXPECT_EQ(q->currentFUELevelID(), 3);
    EXPECT_FALSE(q->undoButtonVisible());
    EXPECT_TRUE(q->isRegularLevelsEnd());
    EXPECT_TRUE(q->isHardcoreLevel());
}

TEST(LevelFile, WholeNumbersCutTowardZeroAndNonNumbersReadZero) {
    EXPECT_EQ(LevelXml::wholeText(" 12 "), 12);
    // Cutting toward zero gives -2, where rounding or flooring would give -3.
    EXPECT_EQ(LevelXml::wholeText("-2.7"), -2);
    EXPECT_EQ(LevelXml::wholeText("abc"), 0);
    EXPECT_EQ(LevelXml::wholeText(""), 0);
    EXPECT_EQ(LevelXml::wholeText("1e3"), 1000);
    EXPECT_DOUBLE_EQ(LevelXml::realText("2.5"), 2.5);
}

// One layout text with the size and lines expected from it. The name becomes part of the test
// name, so it must be unique and made of letters, digits and underscores.
struct GridCase {
    const char* name;
    std::string layout;
    uint32_t cols, rows;
    std::vector<std::string> lines;
};

class LayoutGrids : public ::testing::TestWithParam<GridCase> {};

// The column count comes from the first line alone: in the ragged case it is 4, although the third
// line has 5 cells, and the lines keep their own lengths. White space around the whole text is
// removed, but leading spaces of later lines stay. In the spaces case the first line is therefore
// "012" and the second "  .x.".
TEST_P(LayoutGrids, TabsAndCarriageReturnsGoSpacesStay) {
    const GridCase& c = GetParam();
    auto p = one(COLORS3 + "<_gLayout>" + c.layout + "</_gLayout>");
    EXPECT_EQ(p->gridCols(), c.cols);
    EXPECT_EQ(p->gridRows(), c.rows);
    EXPECT_EQ(p->layoutArray(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, LayoutGrids,
    ::testing::Values(GridCase{"tabs", "\n\t\t012\n\t\t.x.\n\t", 3, 2, {"012", ".x."}},
                      GridCase{"crlf", "\r\n\t012\r\n\t.x.\r\n", 3, 2, {"012", ".x."}},
                      GridCase{"spaces", "\n  012\n  .x.\n", 3, 2, {"012", "  .x."}},
                      GridCase{"inner_spaces", "\n\t0 1\n\t...\n", 3, 2, {"0 1", "..."}},
                      GridCase{"ragged", "\n\t0122\n\t..\n\t.....\n", 4, 3, {"0122", "..", "....."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, ExtraGridLinesAreStrippedGlassLinesAreNot) {
    // Spaces count as cells in the glass grid, so "  s" puts the s in the third column. In the
    // extra grid each line is stripped at both ends, so an empty cell there has to be written as a
    // dot.
    auto p = one(COLORS3 + LAYOUT + "<_gGlassSpaces>\n\tsS.\n\t  s\n</_gGlassSpaces>" +
                 "<_gExtraPropertiesSpaces>\n   @..\n   .i.  \n</_gExtraPropertiesSpaces>");
    EXPECT_EQ(p->glassLayoutArray(), (std::vector<std::string>{"sS.", "  s"}));
    EXPECT_EQ(p->extraPropertiesSpacesLayoutArray(), (std::vector<std::string>{"@..", ".i."}));
}

TEST(LevelFile, ColourSlotsAreReadWhileConsecutive) {
    // Reading stops at the first missing number, so without Color_2 the slot Color_3 is not
    // reached. Its weight of 5 stays out of the sum too, which leaves 1/2 and 2/2.
    auto p = one(LAYOUT +
                 "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                 "<Color_3><_nWeight>5</_nWeight></Color_3>");
    EXPECT_EQ(p->powerupData().numColorSlots(), 2);
    EXPECT_EQ(p->powerupData().colorIDProbabilities(), (std::vector<double>{0.5, 1.0}));
}

TEST(LevelFile, WeightsBecomeCumulativeShares) {
    auto p = one(COLORS3 + LAYOUT);
    // Each entry is the sum of the weights so far divided by the total: 2/4, 3/4 and 4/4. The last
    // one is 1.0, so a random value below 1 falls into some slot.
    EXPECT_EQ(p->powerupData().colorIDProbabilities(), (std::vector<double>{0.5, 0.75, 1.0}));
    EXPECT_EQ(p->powerupData().numTilesOfColorIDCleared(), (std::vector<int32_t>{0, 0, 0}));
}

TEST(LevelFile, PowerupTypesAndMeterThresholds) {
    auto p = one(LAYOUT +
                 "<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType><_nMeterThreshold>20"
                 "</_nMeterThreshold></Color_0>"
                 "<Color_1><_nWeight>1</_nWeight><_nMeterThreshold>20</_nMeterThreshold></Color_1>"
                 "<Color_2><_nWeight>1</_nWeight><_nPowerupType>EmptyForFUE</_nPowerupType></Color_2>");
    // "Col" reads as 4, an absent type as 0 and "EmptyForFUE" as -1.
    EXPECT_EQ(p->powerupData().singlePowerupTypes(), (std::vector<int32_t>{4, 0, -1}));
    // A slot without a powerup type gets -1 even though Color_1 gives a threshold of 20. The third
    // slot has a type but no threshold, so it reads 0.
    EXPECT_EQ(p->powerupData().powerupThresholds(), (std::vector<int32_t>{20, -1, 0}));
}

TEST(LevelFile, DisplayColourOverrides) {
    // Holds exactly the five draws that one shuffle needs. The scope object puts this source in
    // place of the rules' random numbers, so it has to be alive whenever a level is reset.
    testsupport::ScriptedRandom rnd({0.99, 0.0, 0.5, 0.2, 0.4});
    testsupport::RulesRandomScope scope(rnd);
    auto fixed = one(LAYOUT +
                     "<Color_0><_nWeight>1</_nWeight><_nColorDisplayOverride>2</_nColorDisplayOverride></Color_0>"
                     "<Color_1><_nWeight>1</_nWeight><_nColorDisplayOverride>0</_nColorDisplayOverride></Color_1>"
                     "<Color_2><_nWeight>1</_nWeight><_nColorDisplayOverride>1</_nColorDisplayOverride></Color_2>");
    EXPECT_TRUE(fixed->colorsData().keepPredefinedColors());
    // An override on Color_0 fixes the mapping, so the reset must neither shuffle it nor draw a
    // number. Slot 0 shows display colour 2, yellow, and slot 1 shows colour 0, blue. Slot 3 has
    // no entry and gives -1 and an empty name.
    fixed->resetTempParams();
    EXPECT_EQ(fixed->colorsData().viewColorIDs(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(fixed->colorsData().getColorName(0), "yellow");
    EXPECT_EQ(fixed->colorsData().getColorName(1), "blue");
    EXPECT_EQ(fixed->colorsData().getColorName(2), "green");
    EXPECT_EQ(fixed->colorsData().getColor(3), -1);
    EXPECT_EQ(fixed->colorsData().getColorName(3), "");
    EXPECT_EQ(rnd.draws(), 0u);

    // Without an override on Color_0 the others are ignored and the five-entry mapping shuffles.
    auto free = one(LAYOUT +
                    "<Color_0><_nWeight>1</_nWeight></Color_0>"
                    "<Color_1><_nWeight>1</_nWeight><_nColorDisplayOverride>4</_nColorDisplayOverride></Color_1>");
    EXPECT_FALSE(free->colorsData().keepPredefinedColors());
    EXPECT_EQ(free->colorsData().viewColorIDs(), (std::vector<int>{0, 1, 2, 3, 4}));
    free->resetTempParams();
    // i=0 swaps with int(0.99*5)=4, i=1 with 0, i=2 with 2, i=3 with 1, i=4 with 2.
    EXPECT_EQ(free->colorsData().viewColorIDs(), (std::vector<int>{1, 3, 0, 4, 2}));
    EXPECT_EQ(rnd.draws(), 5u);
}

TEST(LevelFile, OverridesSkipElementsWithoutOne) {
    auto p = one(LAYOUT +
                 "<Color_0><_nWeight>1</_nWeight><_nColorDisplayOverride>5</_nColorDisplayOverride></Color_0>"
                 "<Color_1><_nWeight>1</_nWeight><_nColorDisplayOverride>6</_nColorDisplayOverride></Color_1>");
    // Overrides may name display colours beyond the five of the default mapping: 5 and 6 are
    // accepted here, while the fault cases show 7 refused. The list has one entry per slot and is
    // not filled up to five.
    EXPECT_EQ(p->colorsData().viewColorIDs(), (std::vector<int>{5, 6}));
    EXPECT_EQ(p->colorsData().getColorName(1), "white");
}

TEST(LevelFile, Goals) {
    auto p = one(COLORS3 + LAYOUT +
                 "<GoalCriteria><_nScore>5000</_nScore><_nDoClearBaddies>1</_nDoClearBaddies>"
                 "<_nPowerupCombo_Row>1</_nPowerupCombo_Row><_nPowerupCombo_Bomb>3</_nPowerupCombo_Bomb>"
                 "<_nPowerupCombo_ColRow>2</_nPowerupCombo_ColRow></GoalCriteria>");
    const GoalData& g = p->goalData();
    EXPECT_DOUBLE_EQ(g.scoreRequired(), 5000);
    EXPECT_TRUE(g.doClearBaddies());
    EXPECT_FALSE(g.doClearCages());
    // One clearing goal next to a score and combos does not count as several types. That takes two
    // clearing goals, such as baddies and cages further down.
    EXPECT_FALSE(g.doClearMultipleTypes());
    EXPECT_TRUE(g.doMakeAnyPowerupCombo());
    ASSERT_EQ(g.powerupsRequired().size(), 3u);
    // The combos come out in rising bit order and not as written in the document, where Row stands
    // first. Bomb is 2 and Row is 8, and ColRow is 12, the sum of Col at 4 and Row at 8.
    EXPECT_EQ(g.powerupsRequired()[0].bit, 2);
    EXPECT_EQ(g.powerupsRequired()[0].count, 3u);
    EXPECT_EQ(g.powerupsRequired()[1].bit, 8);
    EXPECT_EQ(g.powerupsRequired()[2].bit, 12);
    EXPECT_EQ(g.getPowerupRequireCountBy(12), 2u);
    // The lookup wants the exact combination: 12 contains the bit 4, yet asking for 4 alone finds
    // nothing.
    EXPECT_EQ(g.getPowerupRequireCountBy(4), 0u);

    auto two = one(COLORS3 + LAYOUT + "<GoalCriteria><_nDoClearBaddies>1</_nDoClearBaddies><_nDoClearCages>1</_nDoClearCages></GoalCriteria>");
    EXPECT_TRUE(two->goalData().doClearMultipleTypes());
    auto none = one(COLORS3 + LAYOUT + "<GoalCriteria></GoalCriteria>");
    EXPECT_FALSE(none->goalData().doMakeAnyPowerupCombo());
    EXPECT_DOUBLE_EQ(none->goalData().scoreRequired(), 0);
    // An element with nothing after the prefix still adds a requirement, with no bits set.
    auto bare = one(COLORS3 + LAYOUT + "<GoalCriteria><_nPowerupCombo_>1</_nPowerupCombo_></GoalCriteria>");
    ASSERT_EQ(bare->goalData().powerupsRequired().size(), 1u);
    EXPECT_EQ(bare->goalData().powerupsRequired()[0].bit, 0);
}

TEST(LevelFile, ComboNames) {
    using zintaro::gameplay::board::powerups::PowerupsHelper;
    // A name is put together from the set bits, lowest first: 6 is 2 + 4, so Bomb comes before
    // Col, and 3 is 1 + 2, so Adjacent comes before Bomb.
    EXPECT_EQ(PowerupsHelper::getPowerupComboStringFromBit(6), "BombCol");
    EXPECT_EQ(PowerupsHelper::getPowerupComboStringFromBit(3), "AdjacentBomb");
    EXPECT_EQ(PowerupsHelper::getPowerupComboStringFromBit(0), "");
    // Names are matched by case, and an unknown one gives -1 and not 0, which is the value of an
    // empty combination.
    EXPECT_EQ(PowerupsHelper::getPowerupBitFromString("col"), -1);
    EXPECT_EQ(PowerupsHelper::getPowerupCountFromBit(0xFFFFFFFFu), 8);
}

TEST(LevelFile, StarThresholds) {
    auto p = one(COLORS3 + LAYOUT + "<StarThresholds><ST_1>2000</ST_1><ST_2>4000</ST_2><ST_3>7800</ST_3></StarThresholds>");
    const LevelStarsData& s = p->starsData();
    EXPECT_EQ(s.getCurrentStarThresholds(), (std::vector<int32_t>{2000, 4000, 7800}));
    // A star is earned at its threshold and not above it: 1999 gives none and 2000 gives one.
    // Scores past the last threshold stay at three stars.
    EXPECT_EQ(s.getStarsCountByScore(0), 0);
    EXPECT_EQ(s.getStarsCountByScore(1999), 0);
    EXPECT_EQ(s.getStarsCountByScore(2000), 1);
    EXPECT_EQ(s.getStarsCountByScore(5000), 2);
    EXPECT_EQ(s.getStarsCountByScore(9000), 3);
    // Thresholds come by name ST_1 .. ST_n, n the number of children; a missing name reads 0.
    auto q = one(COLORS3 + LAYOUT + "<StarThresholds><ST_2>40</ST_2><X>1</X></StarThresholds>");
    EXPECT_EQ(q->starsData().getCurrentStarThresholds(), (std::vector<int32_t>{0, 40}));
}

TEST(LevelFile, SpecificTiles) {
    // Preset tiles are read from attributes, and the element name does not matter, as the T among
    // the Tile elements shows. An absent number reads 0, and -1 is accepted for column, row and
    // colour.
    auto p = one(COLORS3 + LAYOUT +
                 "<SpecificTiles><Tile col=\"1\" row=\"0\" color=\"2\"/><T col=\"-1\" row=\"-1\" color=\"-1\" "
                 "isBaddie=\"1\"/><Tile isDivisible=\"1\" size=\"2\" isVertical=\"1\" isIced=\"1\" isImmovable=\"1\"/>"
                 "</SpecificTiles>");
    const auto& t = p->specificTiles();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].col, 1);
    EXPECT_EQ(t[0].tileColorID, 2);
    EXPECT_FALSE(t[0].isBaddie);
    // The document states the opposite, isImmovable, so a tile that says nothing can be moved.
    EXPECT_TRUE(t[0].isMovable);
    EXPECT_EQ(t[1].col, -1);
    EXPECT_TRUE(t[1].isBaddie);
    EXPECT_EQ(t[2].col, 0);
    EXPECT_EQ(t[2].tileSize, 2);
    EXPECT_TRUE(t[2].isDivisible);
    EXPECT_TRUE(t[2].isVertical);
    EXPECT_TRUE(t[2].isIced);
    EXPECT_FALSE(t[2].isMovable);
}

TEST(LevelFile, ResetEmptiesTheMeters) {
    auto p = one(COLORS3 + LAYOUT);
    // Plays the part of a running game by filling one meter. The reset sets the entries back to 0
    // but must keep one for each colour slot.
    p->powerupData().numTilesOfColorIDCleared()[1] = 9;
    p->resetTempParams();
    EXPECT_EQ(p->powerupData().numTilesOfColorIDCleared(), (std::vector<int32_t>{0, 0, 0}));
}

struct BadCase {
    const char* name;
    std::string text;
    std::string expected;  // part of the error after the file name
};

class BadLevelFiles : public ::testing::TestWithParam<BadCase> {};

// One fault anywhere discards the whole document, so the level list must be empty even when an
// earlier level was good. The rfind call with position 0 tests that the error starts with the file
// name, and the second search allows other text around the expected part.
TEST_P(BadLevelFiles, GiveALoadErrorNamingFileLevelAndFault) {
    const BadCase& c = GetParam();
    auto r = LevelFile::parse(c.text, "assets/config/levels.xml");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.levels.empty());
    EXPECT_EQ(r.error.rfind("assets/config/levels.xml: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
}

// Levels, slots and tiles are numbered from 0 in the errors, and cells are given as column, then
// row: the 5 in ".5." is cell (1, 0). Column 3 is the first one outside the three-column grid, and
// row -2 is refused although -1 is allowed. In the last case the first level is sound and the
// error names level 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadLevelFiles,
    ::testing::Values(
        BadCase{"not_xml", "this is no XML <", "not a readable XML document"},
        BadCase{"truncated", "<data><Levels><Level><_gLayout>..", "not a readable XML document"},
        BadCase{"no_level_list", "<data/>", "holds no level list"},
        BadCase{"empty_level_list", "<data><Levels/></data>", "holds no level"},
        BadCase{"missing_layout", file(COLORS3), "level 0: missing required element _gLayout"},
        BadCase{"empty_layout", file(COLORS3 + "<_gLayout>  \n\t </_gLayout>"), "level 0: the layout _gLayout has no cells"},
        BadCase{"too_many_rows", file(COLORS3 + "<_gLayout>" + [] {
                                          // Builds a layout of 449 rows with one cell each, so the
                                          // number of rows is what breaks the limit and not the
                                          // width.
                                          std::string s;
                                          for (int i = 0; i < 449; ++i) s += ".\n";
                                          return s;
                                      }() + "</_gLayout>"),
                "does not fit the board"},
        BadCase{"missing_colors", file(LAYOUT), "level 0: missing required element Color_0"},
        BadCase{"sixth_color_slot",
                file(LAYOUT + "<Color_0/><Color_1/><Color_2/><Color_3/><Color_4/><Color_5/>"
                              "<Color_0><_nWeight>1</_nWeight></Color_0>"),
                "colour slot 5 (Color_5) cannot be shown"},
        BadCase{"zero_weights", file(LAYOUT + "<Color_0><_nWeight>0</_nWeight></Color_0>"), "weights add up to 0"},
        BadCase{"negative_weight",
                file(LAYOUT + "<Color_0><_nWeight>3</_nWeight></Color_0><Color_1><_nWeight>-1</_nWeight></Color_1>"),
                "Color_1 has a weight"},
        BadCase{"override_out_of_table",
                file(LAYOUT + "<Color_0><_nWeight>1</_nWeight><_nColorDisplayOverride>7</_nColorDisplayOverride></Color_0>"),
                "display colour override 7"},
        BadCase{"slot_without_display_colour",
                file(LAYOUT +
                     "<Color_0><_nWeight>1</_nWeight><_nColorDisplayOverride>1</_nColorDisplayOverride></Color_0>"
                     "<Color_1><_nWeight>1</_nWeight></Color_1>"),
                "colour slot 1 has no display colour"},
        BadCase{"layout_slot_beyond_colours", file(COLORS3 + "<_gLayout>\n\t.5.\n</_gLayout>"),
                "layout cell (1, 0) names colour slot 5"},
        BadCase{"specific_tile_outside",
                file(COLORS3 + LAYOUT + "<SpecificTiles><Tile col=\"3\" row=\"0\"/></SpecificTiles>"),
                "specific tile 0 at (3, 0) lies outside the 3 x 2 grid"},
        BadCase{"specific_tile_below",
                file(COLORS3 + LAYOUT + "<SpecificTiles><Tile col=\"0\" row=\"-2\"/></SpecificTiles>"),
                "lies outside"},
        BadCase{"specific_tile_colour",
                file(COLORS3 + LAYOUT + "<SpecificTiles><Tile col=\"0\" row=\"0\" color=\"4\"/></SpecificTiles>"),
                "specific tile 0 names colour slot 4"},
        BadCase{"second_level_faulty",
                "<data><Levels><Level>" + COLORS3 + LAYOUT + "</Level><Level>" + COLORS3 + "</Level></Levels></data>",
                "level 1: missing required element _gLayout"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened comes back through the same error field as a parse fault, with its
// path in the text, so callers need to check only one place.
TEST(LevelFile, MissingFileIsALoadError) {
    auto r = LevelFile::load("/nonexistent/levels.xml");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("/nonexistent/levels.xml"), std::string::npos);
}

/*
 * Builds boards from unusual level text and runs them until they settle, with a crash or a stray
 * exception as the main sign of failure. A fixed table holds content that must load, while two
 * seeded random tests also accept a refusal, seen as a std::runtime_error. The helpers assemble
 * level XML, which PlayRig turns into a board. The random tests count the boards that got through,
 * so that a run in which everything was refused cannot pass.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "support/BoardRig.h"

using testsupport::PlayRig;

namespace {
std::string tile(const std::string& attributes) { return "<SpecificTiles><Tile " + attributes + "/></SpecificTiles>"; }
// Takes finished Tile elements, so a level can place several, or none when the random test draws
// zero.
std::string tiles(const std::string& inner) { return "<SpecificTiles>" + inner + "</SpecificTiles>"; }

struct OddLevel {
    const char* name;
    std::string layout;
    // Level XML put in ahead of the move limit; empty where the layout alone is the odd part.
    std::string extra;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OddLevel. Without it, a failing case would be printed as raw bytes.
void PrintTo(const OddLevel& c, std::ostream* os) { *os << c.name; }

class OddLevelContent : public ::testing::TestWithParam<OddLevel> {};

// Levels the file check lets through but whose content is unusual: the board is
// built and settles without reading outside its grid.
TEST_P(OddLevelContent, BuildsAndSettles) {
    const OddLevel& c = GetParam();
    // There is no try block here, unlike in the random tests: a case that the file check refuses
    // fails the test.
    PlayRig rig(PlayRig::level(c.layout, 3, c.extra + "<_nMovesAllowed>5</_nMovesAllowed>"));
    rig.runToRest();
    // The values read are dropped; the point is that every cell inside the grid can be looked up
    // after settling.
    for (int col = 0; col < int(rig.board->grid().properties().cols); ++col)
        for (int row = 0; row < int(rig.board->grid().properties().rows); ++row) rig.at(col, row);
    SUCCEED();
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddLevelContent,
    ::testing::Values(
        OddLevel{"short_second_line", "000\n0\n000", ""},
        OddLevel{"two_cell_tiles_at_the_far_edges", "00=\n000\n00|", ""},
        OddLevel{"glass_and_marks_wider_and_longer_than_the_grid", "00\n00",
                 "<_gGlassSpaces>ssss\nSSSS\nssss</_gGlassSpaces><_gExtraPropertiesSpaces>@@@@\niiii\n@@@@"
                 "</_gExtraPropertiesSpaces>"},
        OddLevel{"huge_divisible_tile", "000\n000\n000", tile("col=\"2\" row=\"2\" isDivisible=\"1\" size=\"9\"")},
        OddLevel{"negative_divisible_tile", "000\n000\n000", tile("col=\"1\" row=\"1\" isDivisible=\"1\" size=\"-4\"")},
        OddLevel{"vertical_divisible_tile_on_the_last_row", "000\n000",
                 tile("col=\"0\" row=\"1\" isDivisible=\"1\" size=\"2\" isVertical=\"1\"")},
        OddLevel{"specific_tile_on_a_hole", "0#0\n000", tile("col=\"1\" row=\"0\" color=\"1\"")},
        OddLevel{"two_specific_tiles_on_one_cell", "000\n000",
                 tiles("<Tile col=\"1\" row=\"1\" color=\"1\"/><Tile col=\"1\" row=\"1\" color=\"2\"/>")},
        OddLevel{"specific_tile_over_a_layout_obstacle", "b00\n000", tile("col=\"0\" row=\"0\" color=\"1\"")},
        OddLevel{"random_place_on_a_board_without_room", "##\n##", tile("col=\"-1\" row=\"-1\" color=\"1\"")},
        OddLevel{"random_baddie_on_a_full_board", "00\n00", tile("col=\"-1\" row=\"-1\" isBaddie=\"1\"")}),
    [](const auto& info) { return std::string(info.param.name); });

// Random small levels (fixed seed) of every layout character, mark and placed
// tile: each is refused by the file check or builds a board that settles.
TEST(OddLevelContent, RandomLevelsBuildAndSettle) {
    const std::string cells = "0123dabBcgGhHxXyYzZ@i,=|I#.` ";
    const std::string marks = "sS@i. ";
    // The fixed seed repeats the same draws on each run. Adding or removing a draw changes all the
    // levels after it.
    std::mt19937 random(5);
    auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
    // Both ends are included: number(-1, 3) takes a remainder of 0 to 4 and gives -1 to 3.
    auto number = [&](int lo, int hi) { return std::to_string(lo + int(random() % unsigned(hi - lo + 1))); };
    int built = 0;
    for (int round = 0; round < 400; ++round) {
        const int cols = 1 + int(random() % 5), rows = 1 + int(random() % 5);
        std::string layout, glass, extra;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) layout += pick(cells);
            // The mark rows are one wider than the layout, so with three columns the fourth mark
            // has no cell under it.
            for (int c = 0; c < cols + 1; ++c) glass += pick(marks), extra += pick(marks);
            layout += r + 1 < rows ? "\n" : "";
            glass += "\n", extra += "\n";
        }
        std::string placed;
        // Places zero to three tiles. Positions run from -1 to one past the last column or row, so
        // some lie outside the grid, and two tiles may share a cell.
        for (int n = int(random() % 4); n > 0; --n)
            placed += "<Tile col=\"" + number(-1, cols) + "\" row=\"" + number(-1, rows) + "\" color=\"" +
                      number(-1, 3) + "\" size=\"" + number(-1, 3) + "\" isBaddie=\"" + number(0, 1) +
                      "\" isDivisible=\"" + number(0, 1) + "\" isVertical=\"" + number(0, 1) + "\"/>";
        const std::string body = "<_gGlassSpaces>" + glass + "</_gGlassSpaces><_gExtraPropertiesSpaces>" + extra +
                                 "</_gExtraPropertiesSpaces>" + tiles(placed) + "<_nMovesAllowed>3</_nMovesAllowed>";
        try {
            PlayRig rig(PlayRig::level(layout, 4, body));
            rig.runToRest(200);
            // Reached only when the board was both built and run without an exception.
            ++built;
        } catch (const std::runtime_error&) {
            // refused by the file check
        }
    }
    EXPECT_GT(built, 0);
}

}  // namespace

namespace {
std::string block(int cols, int rows, char ch) {
    std::string layout;
    for (int r = 0; r < rows; ++r) layout += std::string(size_t(cols), ch) + (r + 1 < rows ? "\n" : "");
    return layout;
}
}  // namespace

// Boards long in one direction or of a single cell, of one colour or of every
// layout character, up to the size limits: each is refused or builds, takes a
// tap on its first group and settles.
TEST(OddLevelContent, RandomLevelsUpToTheSizeLimitsBuildAndPlay) {
    // Read from the level settings, so the sizes tried follow the limit if it changes.
    constexpr int SIDE = zintaro::game::settings::levels::LevelParams::MAX_GRID_SIDE;
    const std::string cells = "0123dabBcgGhHxXyYzZ@i,=|I#.` ";
    std::mt19937 random(11);
    const int longSides[] = {1, 2, 3, SIDE - 1, SIDE};
    int built = 0;
    for (int round = 0; round < 24; ++round) {
        int cols = longSides[random() % 5], rows = 1 + int(random() % 4);
        // Before the swap rows is 1 to 4, so one side stays short; swapping about half the time
        // gives both wide and tall boards.
        if (random() % 2) std::swap(cols, rows);
        const bool oneColour = round % 2 == 0;
        std::string layout;
        for (int r = 0; r < rows; ++r) {
            // One-colour rounds draw nothing here, as only the chosen branch is evaluated.
            for (int c = 0; c < cols; ++c) layout += oneColour ? '0' : cells[random() % cells.size()];
            layout += r + 1 < rows ? "\n" : "";
        }
        try {
            PlayRig rig(PlayRig::level(layout, oneColour ? 1 : 4, "<_nMovesAllowed>3</_nMovesAllowed>"));
            rig.runToRest(2000);
            // Taken before the tap, so the group size compared further down describes the full
            // board.
            const auto found = rig.board->matchRecognizer().groupFinder().getAllMatchableTileGroups(&rig.board->grid());
            for (const auto& g : *found.tileGroups) {
                // A single tile is no group to tap. If no group has two tiles, nothing is tapped
                // and the board must still count as at rest.
                if (g.size() < 2) continue;
                rig.board->onTileClicked(g.front());
                break;
            }
            rig.runToRest(20000);
            EXPECT_TRUE(rig.board->isMoveOver()) << cols << " x " << rows;
            // With one colour the whole board should be one group: 3 x 2 cells give 6.
            if (oneColour) EXPECT_EQ(found.largestGroupSize, cols * rows) << cols << " x " << rows;
            ++built;
        } catch (const std::runtime_error&) {
            // refused by the file check
        }
    }
    EXPECT_GT(built, 0);
}

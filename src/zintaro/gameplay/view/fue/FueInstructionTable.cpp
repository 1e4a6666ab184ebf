/*
 * Keeps the tutorial's instructions as data: what each one says, where its bubble and arrows go,
 * and what it does to the board and the HUD. The first call of rows() builds the whole table;
 * later calls, including those row() makes, read the same vector. Each row takes its words either
 * from a string-table id or from a fixed string, one of the two and not both. Designated
 * initializers must follow the order in which FueInstructionRow declares its members, so a new
 * entry has to keep that order to compile.
 */
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"

#include <numbers>

#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace zintaro::gameplay::view::fue {

namespace {

using Id = FueInstructionsId;
// A quarter turn in radians, the unit of an arrow's rotation.
constexpr double HALF_PI = std::numbers::pi / 2;

// Pins an arrow to a fixed design-pixel place: both per-tile factors are 0, so the board's tile
// diameter has no effect. at(350, 70, HALF_PI) gives x = 350 and y = 70 on every board.
FueInstructionArrow at(double x, double y, double rotation) { return {x, 0, y, 0, rotation}; }
// The one step kind here that carries a tile; the constants below leave col and row at 0.
FueInstructionStep lift(int col, int row) { return {FueStep::LiftGroup, col, row}; }
constexpr FueInstructionStep METERS_UP{FueStep::MetersUp};
constexpr FueInstructionStep METERS_BACK{FueStep::MetersBack};
constexpr FueInstructionStep MASKS_UP{FueStep::MasksUp};
constexpr FueInstructionStep TILES_BACK{FueStep::TilesBack};
constexpr FueInstructionStep EDGE_POWERUPS_UP{FueStep::EdgePowerupsUp};
constexpr FueInstructionStep PICTURE{FueStep::Picture};

// Each row names only what it sets; the rest keeps the member defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FueInstructionRow> makeRows() {
    // The order of the rows carries no meaning for row(), which searches by id. The string views
    // point at literals, so they stay valid as long as the program runs.
    std::vector<FueInstructionRow> rows;
    // Shown by the tutorial controller.
    rows.push_back({.id = Id::FUE_LEVEL_1, .view = "Level1InstructionView", .textId = "fue_level1_clickgroupoftiles",
                    .bubbleX = 240, .bubbleY = 120, .delay = 0.7, .scrim = true, .closeOnMove = true,
                    .arrows = {{16, 3.2, 112, 4, HALF_PI}}, .arrowsAfterSteps = true, .steps = {lift(3, 3)}});
    // The PICTURE step shows this row's picture member, so the two belong together; a row with
    // that step has to set the member too. Without tapToClose, closeOnMove is the only closing
    // flag set.
    rows.push_back({.id = Id::FUE_LEVEL_1_POWERUP, .view = "Level1InstructionPowerupView", .textId = "fue_level1_fillupbar",
                    .bubbleX = 300, .bubbleY = 300, .delay = 0.2, .scrim = true, .closeOnMove = true,
                    .picture = FueInstructionPicture{"arrowFromTilesToPowerupMeter", 160, 150, 1, -0.34},
                    .steps = {PICTURE, lift(0, 0), METERS_UP}});
    // The only row that sets nextLevelOnClose.
    rows.push_back({.id = Id::FUE_LEVEL_1_POWERUP_FILLED, .view = "Level1InstructionPowerupFilledView",
                    .textId = "fue_level1_awwyeah", .bubbleX = 240, .bubbleY = 200, .delay = 0.2, .scrim = true,
                    .tapToClose = true, .closeOnMove = true, .nextLevelOnClose = true});
    // The arrow stands at a fixed place, unlike the one of FUE_LEVEL_1, which follows the tile
    // size: with a tile diameter of 50, for example, that one lies at x = 16 + 3.2 x 50 = 176 and
    // y = 112 + 4 x 50 = 312.
    rows.push_back({.id = Id::FUE_LEVEL_2, .view = "Level2InstructionView", .textId = "fue_level2_fillthisbar",
                    .bubbleX = 240, .bubbleY = 220, .delay = 0.3, .scrim = true, .tapToClose = true, .closeOnMove = true,
                    .arrows = {at(350, 70, HALF_PI)}, .steps = {METERS_UP}});
    // No scrim and no steps here, so the row lifts nothing above an overlay.
    rows.push_back({.id = Id::FUE_LEVEL_2_GOAL, .view = "Level2InstructionGoalView", .textId = "fue_level2_goal",
                    .bubbleX = 230, .bubbleY = 450, .delay = 0.1, .tapToClose = true, .closeOnMove = true,
                    .arrows = {at(190, 660, HALF_PI)}});
    rows.push_back({.id = Id::FUE_LEVEL_3, .view = "Level3InstructionView", .textId = "fue_level3_funfact",
                    .bubbleX = 240, .bubbleY = 150, .delay = 0.3, .scrim = true, .tapToClose = true, .closeOnMove = true});
    // Raises the meters together with the masks. The next row starts with METERS_BACK, which takes
    // the meters down again.
    rows.push_back({.id = Id::FUE_LEVEL_6_TRY_POWERUP, .view = "Level6InstructionTryPowerup",
                    .fixedText = "Try using a Powerup to hit these Masks!", .bubbleX = 240, .bubbleY = 325.6, .delay = 0.1,
                    .scrim = true, .tapToClose = true, .closeOnMove = true, .steps = {METERS_UP, MASKS_UP}});
    // METERS_BACK undoes the METERS_UP of the row before, so that the edge powerup tiles are
    // raised without the meters.
    rows.push_back({.id = Id::FUE_LEVEL_6_USE_POWERUP, .view = "Level6InstructionUsePowerup",
                    .fixedText = "Click any of these tiles to activate its powerup!", .bubbleX = 240, .bubbleY = 325.6,
                    .delay = 0.1, .scrim = true, .closeOnMove = true, .steps = {METERS_BACK, EDGE_POWERUPS_UP}});
    // TILES_BACK acts on every tile view, so it stands before MASKS_UP; the masks still on the
    // board are then raised from a known state. The line feed in the text starts a new line in the
    // bubble.
    rows.push_back({.id = Id::FUE_LEVEL_6_TWO_MASKS_LEFT, .view = "Level6InstructionsTwoMasksLeft",
                    .fixedText = "Great!\nOnly 2 Masks left!", .bubbleX = 240, .bubbleY = 370, .delay = 0.2, .scrim = true,
                    .tapToClose = true, .closeOnMove = true, .steps = {TILES_BACK, MASKS_UP}});
    rows.push_back({.id = Id::FUE_LEVEL_7, .view = "Level7InstructionView", .textId = "fue_level7_youcancreatecombo",
                    .bubbleX = 240, .bubbleY = 200, .delay = 0.3, .scrim = true, .tapToClose = true, .closeOnMove = true});
    // Closes by tap alone, as closeOnMove stays false, and asks for its step ahead of the text.
    rows.push_back({.id = Id::FUE_LEVEL_7_WAIT_FILL, .view = "Level7InstructionWaitPowerupsFillView",
                    .textId = "fue_level7_fillbothbars", .bubbleX = 290, .bubbleY = 190, .delay = 0.2, .scrim = true,
                    .tapToClose = true, .stepsBeforeText = true, .steps = {METERS_UP}});
    rows.push_back({.id = Id::FUE_LEVEL_14, .view = "Level14InstructionView", .textId = "fue_level14_newpowerup",
                    .bubbleX = 240, .bubbleY = 370, .delay = 0.3, .tapToClose = true, .arrows = {at(210, 90, 0)}});
    rows.push_back({.id = Id::FUE_LEVEL_33, .view = "Level33InstructionView", .textId = "fue_level33_baddies",
                    .bubbleX = 240, .bubbleY = 420, .delay = 0.3, .tapToClose = true});
    // Built, but shown by no rule of the controller.
    rows.push_back({.id = Id::FUE_LEVEL_4_ACTIVATE_ADJACENT, .view = "Level4InstructionActivateAdjacentView",
                    .textId = "fue_level4_activateadjacent", .bubbleX = 240, .bubbleY = 200, .delay = 0.3, .scrim = true,
                    .tapToClose = true, .closeOnMove = true});
    rows.push_back({.id = Id::FUE_LEVEL_6, .view = "Level6InstructionView", .textId = "fue_level6_usepowerups",
                    .bubbleX = 240, .bubbleY = 200, .delay = 0.3, .scrim = true, .tapToClose = true, .closeOnMove = true});
    rows.push_back({.id = Id::FUE_LEVEL_10_BREAK_GLASS, .view = "Level10InstructionBreakGlassView",
                    .textId = "fue_level10_breakunderneath", .bubbleX = 240, .bubbleY = 90, .delay = 0.3, .scrim = true,
                    .closeOnMove = true, .stepsBeforeText = true, .steps = {lift(1, 1)}});
    rows.push_back({.id = Id::FUE_LEVEL_16, .view = "Level16InstructionView", .textId = "fue_level16_doubleglass",
                    .bubbleX = 240, .bubbleY = 370, .delay = 0.3, .tapToClose = true});
    rows.push_back({.id = Id::FUE_LEVEL_19, .view = "Level19InstructionView", .textId = "fue_level19_liana",
                    .bubbleX = 240, .bubbleY = 370, .delay = 0.3, .tapToClose = true, .arrows = {at(270, 60, HALF_PI)}});
    rows.push_back({.id = Id::FUE_LEVEL_25, .view = "Level25InstructionView", .textId = "fue_level25_lianamachine",
                    .bubbleX = 240, .bubbleY = 470, .delay = 0.3, .tapToClose = true, .arrows = {at(300, 150, HALF_PI)}});
    rows.push_back({.id = Id::FUE_LEVEL_37, .view = "Level37InstructionView", .textId = "fue_level37_powerup",
                    .bubbleX = 240, .bubbleY = 420, .delay = 0.3, .tapToClose = true, .arrows = {at(380, 100, HALF_PI)}});
    rows.push_back({.id = Id::FUE_LEVEL_58, .view = "Level58InstructionView", .textId = "fue_level58_caged",
                    .bubbleX = 240, .bubbleY = 420, .delay = 0.3, .tapToClose = true, .arrows = {at(230, 120, HALF_PI)}});
    rows.push_back({.id = Id::FUE_LEVEL_71, .view = "Level71InstructionView", .textId = "fue_level71_magicgem",
                    .bubbleX = 240, .bubbleY = 420, .delay = 0.3, .tapToClose = true, .arrows = {at(160, 140, HALF_PI)}});
    // Two arrows share x = 410 and differ only in height, 105 and 190, so they point at two places
    // one above the other.
    rows.push_back({.id = Id::FUE_LEVEL_77, .view = "Level77InstructionView", .textId = "fue_level77_slash",
                    .bubbleX = 240, .bubbleY = 450, .delay = 0.3, .tapToClose = true,
                    .arrows = {at(410, 105, HALF_PI), at(410, 190, HALF_PI)}});
    rows.push_back({.id = Id::FUE_LEVEL_82, .view = "Level82InstructionView", .textId = "fue_leve82_blackhole",
                    .bubbleX = 240, .bubbleY = 270, .delay = 0.3, .tapToClose = true, .arrows = {at(160, 430, HALF_PI)}});
    return rows;
}
#pragma GCC diagnostic pop

}  // namespace

// The function-local static is built once, on the first call, and C++ makes that initialization
// thread-safe. The vector is const and never changes afterwards, so references and pointers into
// it stay valid until the program ends.
const std::vector<FueInstructionRow>& FueInstructionTable::rows() {
    static const std::vector<FueInstructionRow> table = makeRows();
    return table;
}

// A linear search, cheap enough for 24 rows, that returns the first match; a second row with the
// same id would never be found. Callers must check for null: id 18 (FUE_LEVEL_9), for instance,
// has no row. The pointer belongs to the table and must not be deleted.
const FueInstructionRow* FueInstructionTable::row(int32_t id) {
    for (const auto& r : rows())
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace zintaro::gameplay::view::fue

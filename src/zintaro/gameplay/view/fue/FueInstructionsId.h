/*
 * Numbers the tutorial's instructions from 1 to 37 without gaps. The values are plain int32_t
 * constants, so they pass directly as the id argument of the view factory and the instruction
 * table and serve as case labels. The numbers follow neither the levels nor the order of play, so
 * code must not compare them to tell which comes first.
 */
#pragma once
#include <cstdint>

namespace zintaro::gameplay::view::fue {

// The ids of the tutorial's instructions. The tutorial controller asks for 13
// of them; the others have views that are never shown.
struct FueInstructionsId {
    static constexpr int32_t FUE_LEVEL_1 = 1;
    static constexpr int32_t FUE_LEVEL_2 = 2;
    static constexpr int32_t FUE_LEVEL_3 = 3;
    // Has neither a table row nor a view class, so the table returns null and the factory its
    // Level1InstructionView.
    static constexpr int32_t FUE_LEVEL_DISTANT_BADDIES = 4;
    // The value is not the level: level 7 has id 5, while FUE_LEVEL_6 has 17.
    static constexpr int32_t FUE_LEVEL_7 = 5;
    static constexpr int32_t FUE_LEVEL_ADJACENT_BOMB_COMBO = 6;
    static constexpr int32_t FUE_LEVEL_1_POWERUP = 7;
    static constexpr int32_t FUE_LEVEL_1_KEEP_PLAY = 8;
    static constexpr int32_t FUE_LEVEL_1_POWERUP_FILLED = 9;
    static constexpr int32_t FUE_LEVEL_2_GOAL = 10;
    static constexpr int32_t FUE_LEVEL_6_TRY_POWERUP = 11;
    static constexpr int32_t FUE_LEVEL_6_USE_POWERUP = 12;
    static constexpr int32_t FUE_LEVEL_6_TWO_MASKS_LEFT = 13;
    static constexpr int32_t FUE_LEVEL_7_WAIT_FILL = 14;
    static constexpr int32_t FUE_LEVEL_4_BADDIES = 15;
    static constexpr int32_t FUE_LEVEL_4_ACTIVATE_ADJACENT = 16;
    static constexpr int32_t FUE_LEVEL_6 = 17;
    static constexpr int32_t FUE_LEVEL_9 = 18;
    // Distinct from FUE_LEVEL_10_BREAK_GLASS, the only level 10 id with a view of its own.
    static constexpr int32_t FUE_LEVEL_10 = 19;
    static constexpr int32_t FUE_LEVEL_10_BREAK_GLASS = 20;
    static constexpr int32_t FUE_LEVEL_10_GOOD_JOB = 21;
    static constexpr int32_t FUE_LEVEL_11_USE_POWERUPS = 22;
    static constexpr int32_t FUE_LEVEL_14 = 23;
    static constexpr int32_t FUE_LEVEL_14_USE_NEW_POWERUP = 24;
    static constexpr int32_t FUE_LEVEL_16 = 25;
    static constexpr int32_t FUE_LEVEL_16_DONT_WORRY = 26;
    static constexpr int32_t FUE_LEVEL_19 = 27;
    static constexpr int32_t FUE_LEVEL_19_LIANA = 28;
    static constexpr int32_t FUE_LEVEL_25 = 29;
    static constexpr int32_t FUE_LEVEL_25_DESTRUCT = 30;
    static constexpr int32_t FUE_LEVEL_33 = 31;
    static constexpr int32_t FUE_LEVEL_37 = 32;
    static constexpr int32_t FUE_LEVEL_58 = 33;
    static constexpr int32_t FUE_LEVEL_58_REMOVE_CAGES = 34;
    static constexpr int32_t FUE_LEVEL_71 = 35;
    static constexpr int32_t FUE_LEVEL_77 = 36;
    // The highest value in use; a new id must take an unused number.
    static constexpr int32_t FUE_LEVEL_82 = 37;
};

}  // namespace zintaro::gameplay::view::fue

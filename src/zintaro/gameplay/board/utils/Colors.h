/*
 * Lookup tables that turn a display colour id into a score name, tile fill, tile stroke or burst
 * fill. They share one index order, so a reordering in one must be made in the others.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zintaro::gameplay::board::utils {

// Display colours of the tiles, indexed by display colour id 0 to 6.
class Colors {
public:
    Colors() = delete;
    static constexpr int COUNT = 7;
    static inline std::array<std::string_view, COUNT> SCORE_NAMES{"blue", "green", "yellow", "purple",
                                                                  "red",  "orange", "white"};
    static inline std::array<uint32_t, COUNT> TILE_FILLS{0x77DFDD, 0x9FC91E, 0xFFE824, 0xE645BC,
                                                         0xEB6300, 0xFDA700, 0x777777};
    static inline std::array<uint32_t, COUNT> TILE_STROKES{0x007006, 0xCD7501, 0x00AAAA, 0xAA00AA,
                                                           0x760699, 0xAAAA00, 0x777777};
    // Matches TILE_FILLS except for the last entry, which is lighter here.
    static inline std::array<uint32_t, COUNT> SCORE_BURST_FILLS{0x77DFDD, 0x9FC91E, 0xFFE824, 0xE645BC,
                                                                0xEB6300, 0xFDA700, 0xEEEEEE};
    // Check an id with this before indexing: 6 passes, -1 and 7 do not.
    static bool isDisplayColor(int id) { return id >= 0 && id < COUNT; }
};

}  // namespace zintaro::gameplay::board::utils

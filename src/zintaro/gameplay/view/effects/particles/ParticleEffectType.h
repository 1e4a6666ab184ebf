/*
 * Compile-time names that tie a request for a particle effect to the configuration file behind it.
 * ParticleOptions walks FILES and stores each configuration it can read under the first element of
 * the pair, and ParticleEffectsContainer later asks for it by the same text. A key constant
 * therefore works only while its text also stands as a key in FILES.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

namespace zintaro::gameplay::view::effects::particles {

// The particle configurations by key, and the file each is read from (in
// AssetsList::PARTICLES_PATH). Tile breaks are keyed TILE_BREAK + "-" + colour name.
class ParticleEffectType {
public:
    ParticleEffectType() = delete;
    // A prefix and not a key: FILES has no plain "tile-break" entry, so asking for it alone finds
    // nothing.
    static constexpr std::string_view TILE_BREAK = "tile-break";
    static constexpr std::string_view CHAIN_BREAK = "chain-break";
    static constexpr std::string_view GEM_BREAK = "gem-break";
    static constexpr std::string_view GLASS_BREAK = "glass-break";
    static constexpr std::string_view LIANA_BREAK = "liana-break";
    static constexpr std::string_view MASK_BREAK = "mask-break";
    static constexpr std::string_view STONE_BREAK = "stone-break";
    static constexpr std::string_view STARS = "stars";
    static constexpr std::string_view STARS_BIG = "starsBig";
    // The file name cannot be worked out from the key: "intro-atlas" is read from
    // intro-screen-idle.xml, and "starsBig" from stars_big.xml.
    static constexpr std::string_view INTRO_IDLE = "intro-atlas";
    static constexpr std::string_view POWERUP_TRAIL = "powerup-trail";
    static constexpr std::string_view BLACK_HOLE_PREDICTION = "black-hole-prediction";

    // (key, file name), in the order the options read them.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> FILES{{
        {"tile-break-green", "tile-break-green.xml"},
        {"tile-break-blue", "tile-break-blue.xml"},
        {"tile-break-yellow", "tile-break-yellow.xml"},
        {"tile-break-purple", "tile-break-purple.xml"},
        {"tile-break-red", "tile-break-red.xml"},
        {CHAIN_BREAK, "chain-break.xml"},
        {GEM_BREAK, "gem-break.xml"},
        {GLASS_BREAK, "glass-break.xml"},
        {LIANA_BREAK, "liana-break.xml"},
        {MASK_BREAK, "mask-break.xml"},
        {STONE_BREAK, "stone-break.xml"},
        {STARS, "stars.xml"},
        {STARS_BIG, "stars_big.xml"},
        {INTRO_IDLE, "intro-screen-idle.xml"},
        {POWERUP_TRAIL, "powerup-trail.xml"},
        {BLACK_HOLE_PREDICTION, "black-hole-prediction.xml"},
    }};
};

}  // namespace zintaro::gameplay::view::effects::particles

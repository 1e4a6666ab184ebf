#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::sounds {
class ISoundManager;
}
namespace platform::scene {
class Sprite;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::powerups {

// Conversions between powerup bits and their names.
class PowerupsHelper {
public:
    PowerupsHelper() = delete;
    // The bit of an exact, case-sensitive kind name; -1 for any other text.
    static int32_t getPowerupBitFromString(std::string_view name);
    // The name of one bit value; "Unknown" for anything else.
    static std::string_view getPowerupStringFromBit(uint32_t bit);
    // Names of the set bits among the eight, ascending, joined without separator.
    static std::string getPowerupComboStringFromBit(uint32_t bits);
    static int getPowerupCountFromBit(uint32_t bits);
    static std::vector<uint32_t> getPowerupsListFromBit(uint32_t bits);
    // The powerup sounds of a fired tile's bits, all started at once.
    static void playTilePowerUpSound(const tiles::Tile* tile, ::core::sounds::ISoundManager* soundManager);
    static void playPowerupSoundForBits(uint32_t bits, ::core::sounds::ISoundManager* soundManager);
    // The icon of a combination: one image "tilePowerupIcon_" + bit per set bit,
    // stacked at the origin of one sprite (regions the atlas lacks are left out).
    static std::shared_ptr<platform::scene::Sprite> makePowerupComboIcon(
        uint32_t bits, ::core::assets::textureManager::ITextureManager* textures);
    // The picture of the powerup a colour slot will make: for a slot of 0 or
    // more, the plate "colorback_" + the slot's colour name in the current
    // level (120 x 120), under the combo icon of the bits (108 x 108), both
    // centred on the sprite's origin. A plate or icon the atlases lack is left out.
    static std::shared_ptr<platform::scene::Sprite> makePotentialPowerupTileSprite(
        ::core::assets::textureManager::ITextureManager* textures, int32_t colorID, uint32_t bits);
};

}  // namespace zintaro::gameplay::board::powerups

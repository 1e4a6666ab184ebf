/*
 * Turns a mask of powerup bits into names, counts, sounds and sprites, and a name back into its
 * bit. getPowerupsListFromBit splits a mask into single bits, and both the combined name and the
 * combo icon are built from that list, so they share its ascending order. The tile picture in turn
 * puts the combo icon on a colour plate. Nothing is kept between calls, and null managers are
 * accepted.
 */
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"

#include <array>
#include <utility>

#include "zintaro/gameplay/board/powerups/PowerupStringType.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/sounds/ISoundManager.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace zintaro::gameplay::board::powerups {

namespace {
constexpr std::array<std::pair<uint32_t, std::string_view>, 8> KINDS{{
    {PowerupType::ActivateAdjacent, PowerupStringType::ActivateAdjacent},
    {PowerupType::Bomb, PowerupStringType::Bomb},
    {PowerupType::Col, PowerupStringType::Col},
    {PowerupType::Row, PowerupStringType::Row},
    {PowerupType::ColorClear, PowerupStringType::ColorClear},
    {PowerupType::PartyBomb, PowerupStringType::PartyBomb},
    {PowerupType::Slash, PowerupStringType::Slash},
    {PowerupType::BackSlash, PowerupStringType::BackSlash},
}};
}  // namespace

int32_t PowerupsHelper::getPowerupBitFromString(std::string_view name) {
    for (const auto& [bit, text] : KINDS) {
        if (text == name) return int32_t(bit);
    }
    return -1;
}

// The match is on the whole value, so a mask of two kinds such as 6 (Bomb and Col) finds no row;
// split it with getPowerupsListFromBit first.
std::string_view PowerupsHelper::getPowerupStringFromBit(uint32_t bit) {
    for (const auto& [b, text] : KINDS) {
        if (b == bit) return text;
    }
    return PowerupStringType::Unknown;
}

std::string PowerupsHelper::getPowerupComboStringFromBit(uint32_t bits) {
    std::string s;
    for (uint32_t b : getPowerupsListFromBit(bits)) s += getPowerupStringFromBit(b);
    return s;
}

// Only bits 0 to 7 are summed: 13 is 8 + 4 + 1 and gives 3, while 256 gives 0.
int PowerupsHelper::getPowerupCountFromBit(uint32_t bits) {
    int n = 0;
    for (int i = 0; i < 8; ++i) n += (bits >> i) & 1u;
    return n;
}

// Bits come out lowest first, so 13 gives 1, 4, 8; zero gives an empty list.
std::vector<uint32_t> PowerupsHelper::getPowerupsListFromBit(uint32_t bits) {
    std::vector<uint32_t> out;
    for (int i = 0; i < 8; ++i) {
        if (bits & (1u << i)) out.push_back(1u << i);
    }
    return out;
}

void PowerupsHelper::playTilePowerUpSound(const tiles::Tile* tile, ::core::sounds::ISoundManager* soundManager) {
    if (tile) playPowerupSoundForBits(tile->powerupTypeBit(), soundManager);
}

// Mask 14 (Bomb, Col, Row) starts five sounds: the line sound, the bomb trigger, the single and
// the double combo, and the bomb explosion. Slash and BackSlash start none here.
void PowerupsHelper::playPowerupSoundForBits(uint32_t bits, ::core::sounds::ISoundManager* soundManager) {
    if (!soundManager) return;
    auto has = [bits](uint32_t b) { return (bits & b) != 0; };
    const bool line = has(PowerupType::Col) || has(PowerupType::Row);
    if (line) soundManager->playSound("PowerupColRow");
    if (has(PowerupType::ColorClear)) soundManager->playSound("PowerupColorClear");
    if (has(PowerupType::ActivateAdjacent) || has(PowerupType::Bomb)) {
        soundManager->playSound("PowerupBombTrigger");
        if (line) soundManager->playSound("PowerupAdjacentOrBombComboSingle");
        if (has(PowerupType::Col) && has(PowerupType::Row)) soundManager->playSound("PowerupAdjacentOrBombComboDouble");
        // With both kinds set, ActivateAdjacent decides the closing sound.
        soundManager->playSound(has(PowerupType::ActivateAdjacent) ? "PowerupAdjacent" : "PowerupBombExplosion");
    } else if (has(PowerupType::PartyBomb)) {
        // Reached only without ActivateAdjacent and Bomb, whose sounds replace this one.
        soundManager->playSound("PowerupPartyBombExplosion1", 0, 0.6);
    }
}

std::shared_ptr<platform::scene::Sprite> PowerupsHelper::makePowerupComboIcon(
    uint32_t bits, ::core::assets::textureManager::ITextureManager* textures) {
    auto icon = std::make_shared<platform::scene::Sprite>();
    if (!textures) return icon;
    for (uint32_t b : getPowerupsListFromBit(bits)) {
        if (auto t = textures->getTextureInAtlas("tilePowerupIcon_" + std::to_string(b)))
            icon->addChild(std::make_shared<platform::scene::Image>(t));
    }
    return icon;
}

std::shared_ptr<platform::scene::Sprite> PowerupsHelper::makePotentialPowerupTileSprite(
    ::core::assets::textureManager::ITextureManager* textures, int32_t colorID, uint32_t bits) {
    constexpr float PLATE = 120, ICON = PLATE * 0.9f;
    auto sprite = std::make_shared<platform::scene::Sprite>();
    if (!textures || colorID < 0) return sprite;
    std::string_view colour;
    auto* levels = game::settings::DataAccessor::instance().levelSystem();
    // A missing level system or level leaves the colour empty, which drops the plate but still
    // lets the icon be made.
    if (auto* level = levels ? levels->getCurrentLevel() : nullptr) colour = level->colorsData().getColorName(colorID);
    if (!colour.empty()) {
        if (auto t = textures->getTextureInAtlas("colorback_" + std::string(colour))) {
            auto plate = std::make_shared<platform::scene::Image>(t);
            plate->alignPivotToCentre();
            plate->setWidth(PLATE);
            plate->setHeight(PLATE);
            sprite->addChild(plate);
        }
    }
    auto icon = makePowerupComboIcon(bits, textures);
    // No images, from a mask of 0 or from missing regions, means nothing to scale to 108, so the
    // empty icon stays out.
    if (icon->numChildren() > 0) {
        icon->alignPivotToCentre();
        icon->setWidth(ICON);
        icon->setHeight(ICON);
        sprite->addChild(icon);
    }
    return sprite;
}

}  // namespace zintaro::gameplay::board::powerups

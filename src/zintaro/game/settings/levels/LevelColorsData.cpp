/*
 * Maps colour slots to display colours and looks up names and fills through that mapping. Parsing
 * either takes the display colours from the level or starts with slot i showing colour i; only the
 * second kind is shuffled. The name and fill getters go through getColor, so a bad slot turns into
 * -1 and then into an empty or zero result.
 */
#include "zintaro/game/settings/levels/LevelColorsData.h"

#include <string>

#include "zintaro/game/settings/levels/LevelXml.h"
#include "zintaro/gameplay/board/utils/Colors.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/utils/GameRandom.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::game::settings::levels {

using gameplay::board::utils::Colors;
using gameplay::board::utils::GameProperties;

void LevelColorsData::initializeFromXML(const pugi::xml_node& level) {
    _viewColorIDs.clear();
    // Color_0 alone decides for the whole level; overrides on later slots count only when it has
    // one.
    _keepPredefinedColors = bool(level.child("Color_0").child("_nColorDisplayOverride"));
    if (_keepPredefinedColors) {
        for (int i = 0; i < GameProperties::NUM_COLORS_TO_USE; ++i) {
            pugi::xml_node color = level.child(("Color_" + std::to_string(i)).c_str());
            // A slot without an override adds no entry, which leaves the mapping shorter;
            // LevelParams::validate compares its size with the slot count.
            if (color && color.child("_nColorDisplayOverride")) {
                _viewColorIDs.push_back(LevelXml::whole(color, "_nColorDisplayOverride"));
            }
        }
    } else {
        for (int i = 0; i < GameProperties::NUM_COLORS_TO_USE; ++i) _viewColorIDs.push_back(i);
    }
}

void LevelColorsData::shuffleColors() {
    if (_keepPredefinedColors) return;
    zintaro::utils::GameUtility::shuffleIntVector(_viewColorIDs, [] { return zintaro::utils::GameRandom::rules().next01(); });
}

int LevelColorsData::getColor(int slot) const {
    if (slot < 0 || slot >= int(_viewColorIDs.size())) return -1;
    return _viewColorIDs[size_t(slot)];
}

std::string_view LevelColorsData::getColorName(int slot) const {
    int id = getColor(slot);
    return Colors::isDisplayColor(id) ? Colors::SCORE_NAMES[size_t(id)] : std::string_view{};
}

uint32_t LevelColorsData::getTileFill(int slot) const {
    int id = getColor(slot);
    return Colors::isDisplayColor(id) ? Colors::TILE_FILLS[size_t(id)] : 0;
}

uint32_t LevelColorsData::getScoreBurstFill(int slot) const {
    int id = getColor(slot);
    return Colors::isDisplayColor(id) ? Colors::SCORE_BURST_FILLS[size_t(id)] : 0;
}

}  // namespace zintaro::game::settings::levels

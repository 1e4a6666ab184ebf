/*
 * Fills five parallel lists from a level's Color_0, Color_1 and later nodes, one entry per colour
 * slot, so one index fits them all.
 */
#include "zintaro/game/settings/levels/PowerupData.h"

#include <string>

#include "zintaro/game/settings/levels/LevelXml.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"

namespace zintaro::game::settings::levels {

void PowerupData::initializeFromXml(const pugi::xml_node& level) {
    _powerupThresholds.clear();
    _numTilesOfColorIDCleared.clear();
    _colorIDProbabilities.clear();
    _singlePowerupTypes.clear();
    _weights.clear();
    double total = 0;
    for (int i = 0; i < MAX_COLOR_ELEMENTS; ++i) {
        pugi::xml_node color = level.child(("Color_" + std::to_string(i)).c_str());
        // The first missing Color_ node ends the list: with Color_0 and Color_2 but no Color_1,
        // one slot is read.
        if (!color) break;
        double w = LevelXml::real(color, "_nWeight");
        _weights.push_back(w);
        total += w;
        _colorIDProbabilities.push_back(total);
        pugi::xml_node type = color.child("_nPowerupType");
        if (type) {
            _singlePowerupTypes.push_back(
                gameplay::board::powerups::PowerupsHelper::getPowerupBitFromString(LevelXml::text(type)));
            _powerupThresholds.push_back(LevelXml::whole(color, "_nMeterThreshold"));
        } else {
            // A colour without a powerup still gets entries, 0 and -1, to keep the lists aligned.
            _singlePowerupTypes.push_back(0);
            _powerupThresholds.push_back(-1);
        }
        _numTilesOfColorIDCleared.push_back(0);
    }
    // Turns running totals into cumulative shares: weights 2, 3, 5 give totals 2, 5, 10 and shares
    // 0.2, 0.5, 1.
    for (double& p : _colorIDProbabilities) p = p / total;
}

void PowerupData::resetTempData() {
    for (auto& n : _numTilesOfColorIDCleared) n = 0;
}

}  // namespace zintaro::game::settings::levels

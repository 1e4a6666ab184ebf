#pragma once
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

namespace zintaro::game::settings::levels {

// Per colour slot: meter thresholds, cleared-tile counts, colour shares and powerups.
class PowerupData {
public:
    void initializeFromXml(const pugi::xml_node& level);
    // Every cleared-tile counter back to 0 (at each start of the level).
    void resetTempData();

    std::vector<int32_t>& powerupThresholds() { return _powerupThresholds; }
    std::vector<int32_t>& numTilesOfColorIDCleared() { return _numTilesOfColorIDCleared; }
    std::vector<double>& colorIDProbabilities() { return _colorIDProbabilities; }
    std::vector<int32_t>& singlePowerupTypes() { return _singlePowerupTypes; }
    const std::vector<int32_t>& powerupThresholds() const { return _powerupThresholds; }
    const std::vector<int32_t>& numTilesOfColorIDCleared() const { return _numTilesOfColorIDCleared; }
    const std::vector<double>& colorIDProbabilities() const { return _colorIDProbabilities; }
    const std::vector<int32_t>& singlePowerupTypes() const { return _singlePowerupTypes; }
    // The weights as read, before they became shares.
    const std::vector<double>& weights() const { return _weights; }
    int numColorSlots() const { return int(_weights.size()); }

    static constexpr int MAX_COLOR_ELEMENTS = 7;

private:
    std::vector<int32_t> _powerupThresholds;
    std::vector<int32_t> _numTilesOfColorIDCleared;
    std::vector<double> _colorIDProbabilities;
    std::vector<int32_t> _singlePowerupTypes;
    std::vector<double> _weights;
};

}  // namespace zintaro::game::settings::levels

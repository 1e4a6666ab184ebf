/*
 * Loads a level's star thresholds and turns a score into a star count by finding the first
 * threshold above it.
 */
#include "zintaro/game/settings/levels/LevelStarsData.h"

#include <string>

#include "zintaro/game/settings/levels/LevelXml.h"

namespace zintaro::game::settings::levels {

void LevelStarsData::initializeFromXml(const pugi::xml_node& level) {
    _thresholds.clear();
    pugi::xml_node s = level.child("StarThresholds");
    int count = 0;
    for (pugi::xml_node c = s.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) ++count;
    }
    // Read by name, so the order of the elements does not matter.
    for (int i = 0; i < count; ++i) _thresholds.push_back(LevelXml::whole(s, ("ST_" + std::to_string(i + 1)).c_str()));
}

int LevelStarsData::getStarsCountByScore(int32_t score) const {
    if (score == 0) return 0;
    for (size_t i = 0; i < _thresholds.size(); ++i) {
        // Reaching a threshold counts: with 100, 200, 300 a score of 200 gives 2. The list has to
        // ascend.
        if (_thresholds[i] > score) return int(i);
    }
    return int(_thresholds.size());
}

}  // namespace zintaro::game::settings::levels

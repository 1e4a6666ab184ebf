#pragma once
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

namespace zintaro::game::settings::levels {

class LevelStarsData {
public:
    void initializeFromXml(const pugi::xml_node& level);
    const std::vector<int32_t>& getCurrentStarThresholds() const { return _thresholds; }
    // 0 for a score of 0; else the index of the first threshold above the score, or the count.
    int getStarsCountByScore(int32_t score) const;

private:
    std::vector<int32_t> _thresholds;
};

}  // namespace zintaro::game::settings::levels

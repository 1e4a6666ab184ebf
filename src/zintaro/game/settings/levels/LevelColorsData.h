#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace zintaro::game::settings::levels {

// Which display colour each colour slot shows.
class LevelColorsData {
public:
    void initializeFromXML(const pugi::xml_node& level);
    // Shuffles the mapping (rule random stream) unless the level fixes it.
    void shuffleColors();

    // Display colour id of a slot, or -1 for a slot outside the mapping.
    int getColor(int slot) const;
    // Colour name of a slot's display colour, empty outside the mapping.
    std::string_view getColorName(int slot) const;
    // Fill colours; 0 outside the mapping.
    uint32_t getTileFill(int slot) const;
    uint32_t getScoreBurstFill(int slot) const;
    void destroy() { _viewColorIDs.clear(); }

    const std::vector<int>& viewColorIDs() const { return _viewColorIDs; }
    bool keepPredefinedColors() const { return _keepPredefinedColors; }

private:
    std::vector<int> _viewColorIDs;
    bool _keepPredefinedColors = false;
};

}  // namespace zintaro::game::settings::levels

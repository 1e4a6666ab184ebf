/*
 * Holds one level's move allowance, which stays 0 until initializeFromXml reads it from the level
 * node.
 */
#pragma once
#include <cstdint>

#include <pugixml.hpp>

namespace zintaro::game::settings::levels {

class MovesData {
public:
    void initializeFromXml(const pugi::xml_node& level);
    int32_t movesAllowed() const { return _movesAllowed; }

private:
    int32_t _movesAllowed = 0;
};

}  // namespace zintaro::game::settings::levels

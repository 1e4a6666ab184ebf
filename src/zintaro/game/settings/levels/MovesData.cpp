/*
 * Reads a level's move allowance from its `_nMovesAllowed` entry into the field that
 * movesAllowed() returns.
 */
#include "zintaro/game/settings/levels/MovesData.h"

#include "zintaro/game/settings/levels/LevelXml.h"

namespace zintaro::game::settings::levels {

void MovesData::initializeFromXml(const pugi::xml_node& level) { _movesAllowed = LevelXml::whole(level, "_nMovesAllowed"); }

}  // namespace zintaro::game::settings::levels

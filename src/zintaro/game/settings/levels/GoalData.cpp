/*
 * Reads the GoalCriteria element of a level into flags, a required score and a list of powerup
 * requirements. Each parse replaces what an earlier one stored, and a missing element leaves the
 * goals off, because LevelXml reads it as 0. Lookups by combination then search the list.
 */
#include "zintaro/game/settings/levels/GoalData.h"

#include <string>

#include "zintaro/game/settings/levels/LevelXml.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace zintaro::game::settings::levels {

void GoalData::initializeFromXml(const pugi::xml_node& level) {
    pugi::xml_node g = level.child("GoalCriteria");
    _scoreRequired = LevelXml::real(g, "_nScore");
    const int32_t baddies = LevelXml::whole(g, "_nDoClearBaddies");
    const int32_t cages = LevelXml::whole(g, "_nDoClearCages");
    const int32_t glass = LevelXml::whole(g, "_nDoClearGlass");
    const int32_t immovable = LevelXml::whole(g, "_nDoClearImmovableTiles");
    const int32_t gems = LevelXml::whole(g, "_nDoClearMagicGems");
    _doClearBaddies = baddies == 1;
    _doClearCages = cages == 1;
    _doClearGlass = glass == 1;
    _doClearImmovableTiles = immovable == 1;
    _doClearMagicGems = gems == 1;
    // Adding as int64_t keeps several values near 2147483647 from overflowing int32_t.
    _doClearMultipleTypes = int64_t(baddies) + cages + glass + immovable + gems > 1;
    _powerupsRequired.clear();
    _doMakeAnyPowerupCombo = false;
    for (int v = 0; v < gameplay::board::utils::GameProperties::NUM_POWERUP_COMBOS; ++v) {
        std::string name = "_nPowerupCombo_" + gameplay::board::powerups::PowerupsHelper::getPowerupComboStringFromBit(uint32_t(v));
        pugi::xml_node e = g.child(name.c_str());
        // The presence of the element makes the requirement: text "0", or a negative number cut to
        // 0, still adds an entry and sets _doMakeAnyPowerupCombo.
        if (!e) continue;
        int32_t n = LevelXml::wholeText(LevelXml::text(e));
        _powerupsRequired.push_back({v, n < 0 ? 0u : uint32_t(n)});
        _doMakeAnyPowerupCombo = true;
    }
}

uint32_t GoalData::getPowerupRequireCountBy(int32_t v) const {
    for (const auto& r : _powerupsRequired) {
        if (r.bit == v) return r.count;
    }
    return 0;
}

}  // namespace zintaro::game::settings::levels

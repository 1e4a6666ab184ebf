/*
 * Holds the goals of one level, off by default until initializeFromXml fills them. Readers then
 * query flags and requirements; the magic gem flag can also be set afterwards.
 */
#pragma once
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "zintaro/game/settings/levels/PowerRequirement.h"

namespace zintaro::game::settings::levels {

class GoalData {
public:
    void initializeFromXml(const pugi::xml_node& level);

    double scoreRequired() const { return _scoreRequired; }
    bool doClearBaddies() const { return _doClearBaddies; }
    bool doClearCages() const { return _doClearCages; }
    bool doClearGlass() const { return _doClearGlass; }
    bool doClearImmovableTiles() const { return _doClearImmovableTiles; }
    // The reference points into this object, and the next initializeFromXml changes the list
    // behind it.
    const std::vector<PowerRequirement>& powerupsRequired() const { return _powerupsRequired; }
    bool doMakeAnyPowerupCombo() const { return _doMakeAnyPowerupCombo; }
    bool doClearMagicGems() const { return _doClearMagicGems; }
    // Leaves doClearMultipleTypes as it was computed during parsing.
    void setDoClearMagicGems(bool v) { _doClearMagicGems = v; }
    bool doClearMultipleTypes() const { return _doClearMultipleTypes; }
    // Count of the first requirement for combination v, else 0.
    uint32_t getPowerupRequireCountBy(int32_t v) const;

private:
    double _scoreRequired = 0;
    bool _doClearBaddies = false;
    bool _doClearCages = false;
    bool _doClearGlass = false;
    bool _doClearImmovableTiles = false;
    // At most one entry per combination after a parse, in ascending bit order.
    std::vector<PowerRequirement> _powerupsRequired;
    bool _doMakeAnyPowerupCombo = false;
    bool _doClearMagicGems = false;
    bool _doClearMultipleTypes = false;
};

}  // namespace zintaro::game::settings::levels

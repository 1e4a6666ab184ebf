/*
 * Builds one level from its XML element and checks that the board can use it. initializeFromXml
 * copies the grids, numbers and tiles, lets the five data objects read their own parts of the same
 * element, and ends with validate, whose text names the first fault or is empty. The checks rely
 * on their order: grid size and slot count are settled before cells and tiles are compared with
 * them. resetTempParams comes later and changes only colours and powerup data.
 */
#include "zintaro/game/settings/levels/LevelParams.h"

#include <cmath>
#include <string>

#include "zintaro/game/settings/levels/LevelXml.h"
#include "zintaro/gameplay/board/utils/Colors.h"

namespace zintaro::game::settings::levels {

namespace {
bool attrIsOne(const pugi::xml_node& n, const char* name) {
    pugi::xml_attribute a = n.attribute(name);
    return a && LevelXml::wholeText(a.value()) == 1;
}
int32_t attrWhole(const pugi::xml_node& n, const char* name) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? LevelXml::wholeText(a.value()) : 0;
}
std::string cell(size_t c, size_t r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

// The colour slot a layout character names, or -1 when it names none.
int slotOfCharacter(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch == 'd') return 0;
    return -1;
}
}  // namespace

std::string LevelParams::initializeFromXml(const pugi::xml_node& level) {
    pugi::xml_node layout = level.child("_gLayout");
    _hasLayout = bool(layout);
    _layoutArray = LevelXml::grid(layout);
    _gridRows = uint32_t(_layoutArray.size());
    // The first line sets the width; later lines may be shorter or longer, and validate reads no
    // cell beyond this width.
    _gridCols = _layoutArray.empty() ? 0 : uint32_t(_layoutArray[0].size());

    std::string key = LevelXml::text(level.child("_sKey"));
    _currentLevelKey = key.empty() ? "[unspecified]" : key;
    _currentFUELevelID = LevelXml::whole(level, "_nFUELevelID", -1);
    _baseMovesAllowed = LevelXml::whole(level, "_nMovesAllowed");
    _undoButtonVisible = LevelXml::flag(level, "_nDoShowUndoButton", true);
    // Compared exactly, without trimming: "True" or "1" leaves the flag off, unlike
    // LevelXml::flag, which expects the number 1.
    _isRegularLevelsEnd = LevelXml::text(level.child("_bIsRegularLevelsEnd")) == "true";
    _isHardcoreLevel = LevelXml::text(level.child("_bIsHardcoreLevel")) == "true";

    // Emptied first so that parsing into a used object leaves no old rows when the element is
    // absent.
    _glassLayoutArray.clear();
    if (pugi::xml_node g = level.child("_gGlassSpaces")) _glassLayoutArray = LevelXml::grid(g);

    _specificTiles.clear();
    for (pugi::xml_node t = level.child("SpecificTiles").first_child(); t; t = t.next_sibling()) {
        if (t.type() != pugi::node_element) continue;
        SpecificTileInfo info;
        info.col = attrWhole(t, "col");
        info.row = attrWhole(t, "row");
        info.tileColorID = attrWhole(t, "color");
        info.tileSize = attrWhole(t, "size");
        info.isBaddie = attrIsOne(t, "isBaddie");
        info.isDivisible = attrIsOne(t, "isDivisible");
        info.isIced = attrIsOne(t, "isIced");
        // Inverted: a tile without isImmovable can move.
        info.isMovable = !attrIsOne(t, "isImmovable");
        info.isVertical = attrIsOne(t, "isVertical");
        _specificTiles.push_back(info);
    }

    _extraPropertiesSpacesLayoutArray.clear();
    // Passing true strips spaces from every line; the other two grids keep them within the block.
    if (pugi::xml_node x = level.child("_gExtraPropertiesSpaces")) _extraPropertiesSpacesLayoutArray = LevelXml::grid(x, true);

    _powerupData.initializeFromXml(level);
    _goalData.initializeFromXml(level);
    _starsData.initializeFromXml(level);
    _movesData.initializeFromXml(level);
    _colorsData.initializeFromXML(level);
    // Comes last because the checks read the slots and colours parsed just above.
    return validate();
}

std::string LevelParams::validate() const {
    if (!_hasLayout) return "missing required element _gLayout";
    // An empty _gLayout still gives one empty line from LevelXml::grid, so it arrives here with 1
    // row and 0 columns.
    if (_gridCols == 0) return "the layout _gLayout has no cells in its first line";
    if (_gridRows > uint32_t(MAX_GRID_SIDE) || _gridCols > uint32_t(MAX_GRID_SIDE)) {
        return "the layout of " + std::to_string(_gridCols) + " x " + std::to_string(_gridRows) +
               " cells does not fit the board (at most " + std::to_string(MAX_GRID_SIDE) + " per side)";
    }

    const int slots = _powerupData.numColorSlots();
    if (slots == 0) return "missing required element Color_0";
    // With six slots the text names slot 5 (Color_5) and the range 0 to 4.
    if (slots > NUM_COLORS_TO_USE) {
        return "colour slot " + std::to_string(NUM_COLORS_TO_USE) + " (Color_" + std::to_string(NUM_COLORS_TO_USE) +
               ") cannot be shown: the colour tables hold slots 0 to " + std::to_string(NUM_COLORS_TO_USE - 1);
    }
    double total = 0;
    for (int i = 0; i < slots; ++i) {
        double w = _powerupData.weights()[size_t(i)];
        if (!std::isfinite(w) || w < 0) return "Color_" + std::to_string(i) + " has a weight that is not a number of 0 or more";
        total += w;
    }
    // Finite weights can still overflow in the sum, for example 1e308 twice; isfinite catches
    // that.
    if (!(total > 0) || !std::isfinite(total)) return "the colour weights add up to 0: no tile colour can be drawn";

    const auto& mapping = _colorsData.viewColorIDs();
    for (size_t i = 0; i < mapping.size(); ++i) {
        if (!gameplay::board::utils::Colors::isDisplayColor(mapping[i])) {
            return "display colour override " + std::to_string(mapping[i]) + " of colour slot " + std::to_string(i) +
                   " is not one of 0 to " + std::to_string(gameplay::board::utils::Colors::COUNT - 1);
        }
    }
    // A longer mapping is accepted: with 3 slots and 5 mapped colours, slots 0 to 2 use the first
    // 3 entries. With 4 slots and 3 overrides, slot 3 is reported.
    if (int(mapping.size()) < slots) {
        return "colour slot " + std::to_string(mapping.size()) + " has no display colour (_nColorDisplayOverride missing)";
    }

    for (size_t r = 0; r < _layoutArray.size(); ++r) {
        const std::string& line = _layoutArray[r];
        for (size_t c = 0; c < line.size() && c < _gridCols; ++c) {
            int s = slotOfCharacter(line[c]);
            // Characters that name no slot give -1 and pass. In a level with 4 slots, '3' passes
            // and '4' is reported.
            if (s >= slots) {
                return "layout cell " + cell(c, r) + " names colour slot " + std::to_string(s) + ", but the level has " +
                       std::to_string(slots) + " colour slots";
            }
        }
    }

    for (size_t i = 0; i < _specificTiles.size(); ++i) {
        const SpecificTileInfo& t = _specificTiles[i];
        const std::string which = "specific tile " + std::to_string(i);
        // The cast to int64_t keeps a negative position from turning into a large unsigned number
        // in the comparison. -1 is accepted for both; on a grid of 8 columns, 7 is the last column
        // that passes.
        if (t.col < -1 || t.col >= int64_t(_gridCols) || t.row < -1 || t.row >= int64_t(_gridRows)) {
            return which + " at (" + std::to_string(t.col) + ", " + std::to_string(t.row) + ") lies outside the " +
                   std::to_string(_gridCols) + " x " + std::to_string(_gridRows) + " grid";
        }
        // A baddie's colour is not compared with the slots.
        if (!t.isBaddie && (t.tileColorID < -1 || t.tileColorID >= slots)) {
            return which + " names colour slot " + std::to_string(t.tileColorID) + ", but the level has " +
                   std::to_string(slots) + " colour slots";
        }
    }
    return {};
}

void LevelParams::resetTempParams() {
    _colorsData.shuffleColors();
    _powerupData.resetTempData();
}

}  // namespace zintaro::game::settings::levels

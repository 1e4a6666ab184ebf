/*
 * Holds the data of one level: its grids, moves, specific tiles and the five data objects for
 * goals, powerups, stars, moves and colours. An object is usable once initializeFromXml has
 * returned an empty text; after a fault it may be filled with values that failed the checks. Each
 * start of the level then goes through resetTempParams, which leaves the grids and goals as
 * loaded.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "zintaro/game/settings/levels/GoalData.h"
#include "zintaro/game/settings/levels/LevelColorsData.h"
#include "zintaro/game/settings/levels/LevelStarsData.h"
#include "zintaro/game/settings/levels/MovesData.h"
#include "zintaro/game/settings/levels/PowerupData.h"
#include "zintaro/game/settings/levels/SpecificTileInfo.h"

namespace zintaro::game::settings::levels {

// One level of the level file.
class LevelParams {
public:
    // validate turns down a level with more slots, which leaves slots 0 to 4.
    static constexpr int NUM_COLORS_TO_USE = 5;
    // Largest number of rows or columns: a cell must stay at least one pixel wide.
    static constexpr int MAX_GRID_SIDE = 448;

    // Parses one level element. Returns the empty text when the level can be
    // built, otherwise what is wrong with it.
    std::string initializeFromXml(const pugi::xml_node& level);
    // Re-shuffles a free display mapping and empties the meters (each start of the level).
    void resetTempParams();

    uint32_t gridCols() const { return _gridCols; }
    uint32_t gridRows() const { return _gridRows; }
    int32_t baseMovesAllowed() const { return _baseMovesAllowed; }
    int32_t currentFUELevelID() const { return _currentFUELevelID; }
    const std::string& currentLevelKey() const { return _currentLevelKey; }
    bool undoButtonVisible() const { return _undoButtonVisible; }
    // The grid getters return references to members that the next initializeFromXml overwrites.
    const std::vector<std::string>& glassLayoutArray() const { return _glassLayoutArray; }
    const std::vector<std::string>& layoutArray() const { return _layoutArray; }
    // The non-const getters let callers change a loaded level; validate does not run again after
    // such a change.
    GoalData& goalData() { return _goalData; }
    PowerupData& powerupData() { return _powerupData; }
    LevelStarsData& starsData() { return _starsData; }
    MovesData& movesData() { return _movesData; }
    LevelColorsData& colorsData() { return _colorsData; }
    const GoalData& goalData() const { return _goalData; }
    const PowerupData& powerupData() const { return _powerupData; }
    const LevelStarsData& starsData() const { return _starsData; }
    const MovesData& movesData() const { return _movesData; }
    const LevelColorsData& colorsData() const { return _colorsData; }
    const std::vector<std::string>& extraPropertiesSpacesLayoutArray() const { return _extraPropertiesSpacesLayoutArray; }
    bool isRegularLevelsEnd() const { return _isRegularLevelsEnd; }
    bool isHardcoreLevel() const { return _isHardcoreLevel; }
    const std::vector<SpecificTileInfo>& specificTiles() const { return _specificTiles; }

private:
    // Returns the first fault found, or an empty text; needs the members and data objects already
    // filled.
    std::string validate() const;

    uint32_t _gridCols = 0;
    uint32_t _gridRows = 0;
    int32_t _baseMovesAllowed = 0;
    // -1 stands for a level without _nFUELevelID.
    int32_t _currentFUELevelID = -1;
    std::string _currentLevelKey = "[unspecified]";
    bool _undoButtonVisible = true;
    std::vector<std::string> _glassLayoutArray;
    std::vector<std::string> _layoutArray;
    GoalData _goalData;
    PowerupData _powerupData;
    LevelStarsData _starsData;
    MovesData _movesData;
    LevelColorsData _colorsData;
    std::vector<std::string> _extraPropertiesSpacesLayoutArray;
    bool _isRegularLevelsEnd = false;
    bool _isHardcoreLevel = false;
    std::vector<SpecificTileInfo> _specificTiles;
    // Tells an absent _gLayout from an empty one, so that validate can report each by its own
    // message.
    bool _hasLayout = false;
};

}  // namespace zintaro::game::settings::levels

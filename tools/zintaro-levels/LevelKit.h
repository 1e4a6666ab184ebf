#pragma once
// What the level tools know about a level file: the model's own reading of
// it (every check of the loader), the XML itself for what the model does not
// keep, and the game's facts about levels (zones, tutorial and rate-prompt
// levels, the end of the regular levels, the first appearances).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "zintaro/game/settings/levels/LevelParams.h"

namespace levels {

using LevelParams = zintaro::game::settings::levels::LevelParams;

// A level file read twice: by the model (the game's loader, with its checks)
// and as XML. `error` is the loader's error naming the file and the fault;
// then `levels` is empty.
struct LevelFileView {
    std::string path;
    std::string error;
    std::vector<std::unique_ptr<LevelParams>> levels;
    std::vector<pugi::xml_node> nodes;  // the level elements, in file order
    std::shared_ptr<pugi::xml_document> doc;

    static LevelFileView read(const std::string& path);
    bool ok() const { return error.empty(); }
    int count() const { return int(levels.size()); }
    // Level by displayed number (index + 1).
    const LevelParams& level(int number) const { return *levels[size_t(number - 1)]; }
    pugi::xml_node node(int number) const { return nodes[size_t(number - 1)]; }
};

// The displayed level numbers whose tutorial the game runs.
bool isTutorialLevel(int number);
// The displayed level numbers whose win opens the rate-game prompt.
bool isRatePromptLevel(int number);
// The level-select zone (0 to 4) of a displayed level number.
int zoneOf(int number);
// The first displayed level number of each zone (zone 0 starts at 1).
std::vector<int> zoneStarts();
// The last regular level: the one before the last zone begins.
int regularLevelsEndNumber();

enum class LevelKind { Tutorial, RatePrompt, Regular, Hardcore };
LevelKind kindOf(const LevelParams& level, int number);
const char* kindName(LevelKind kind);
// The lowest win rate a level of this kind may have.
double winRateFloor(LevelKind kind);

// The colour slots that have a powerup meter (every slot that names a powerup, known or not).
std::vector<int> meterSlots(const LevelParams& level);
// The union of the powerups the level's meters give (-1 counts as every kind).
uint32_t meterPowerups(const LevelParams& level);
// "clear masks, score 5000, fire ColRow x1", for tables.
std::string goalSummary(const LevelParams& level);
// Number of subgoals the goal builds.
int subgoalCount(const LevelParams& level);

// Something a level may hold, with the level where the game's tutorial texts
// introduce it (0: free to come at any level).
struct Feature {
    std::string name;
    int firstLevel;
    // A feature of the hardcore zone: it comes back in later hardcore levels.
    bool hardcore = false;
};
const std::vector<Feature>& features();
// Whether the level holds the feature of that index in features().
bool hasFeature(const LevelParams& level, size_t feature);

// The kinds of the level's subgoals: "score", "masks", "glass", "cages",
// "immovable", "gems", "combination".
std::vector<std::string> goalKinds(const LevelParams& level);
// The board's size and its cells without a tile ("#"), as one text: two levels
// with the same text have the same silhouette.
std::string silhouette(const LevelParams& level);
// The named powerups of the meters (an unknown name gives no symbol of its own).
uint32_t namedMeterPowerups(const LevelParams& level);
// The name of one powerup bit ("Bomb").
std::string powerupName(uint32_t bit);
// The first level (displayed number) holding each feature of features(), 0 for none.
std::vector<int> firstLevels(const LevelFileView& file);

// "72.5 %" of a share, and a whole number of a real, for reports.
std::string pct(double share);
std::string num(double v);

// Layout character at (col, row); '.' outside the written lines (the game's rule).
char layoutAt(const LevelParams& level, int col, int row);
char glassAt(const LevelParams& level, int col, int row);
// The colour slot a layout character fixes, or -1.
int fixedSlot(char ch);
// Cells of the same-slot component of (col, row) as fixed by the layout's digits.
std::vector<std::pair<int, int>> fixedGroup(const LevelParams& level, int col, int row);

}  // namespace levels

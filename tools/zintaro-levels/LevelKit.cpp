/*
 * Loads a level file into a view that pairs each parsed level with its XML element, and answers
 * the questions the tools ask about a level: its zone and kind, meters, goals, features and fixed
 * groups. Most functions are pure readings of a LevelParams, so they can be called in any order
 * once the view has loaded. Level numbers start at 1, while colour slots, columns and rows start
 * at 0. Grid reads go through layoutAt and glassAt wherever a cell may lie outside the written
 * lines. The feature list and the FeatureId enum describe the same things by position and must
 * change together.
 */
#include "LevelKit.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace levels {

using zintaro::gameplay::board::powerups::PowerupType;
using zintaro::gameplay::board::utils::GameProperties;

// The game's loader runs first and its error ends the reading, so the XML pass deals only with a
// file the loader accepted. Callers must test ok() before they ask for a level, since level() and
// node() do not check their number.
LevelFileView LevelFileView::read(const std::string& path) {
    LevelFileView view;
    view.path = path;
    auto loaded = zintaro::game::settings::levels::LevelFile::load(path);
    if (!loaded.ok()) {
        view.error = loaded.error;
        return view;
    }
    view.levels = std::move(loaded.levels);
    // The loader has read the file: the XML parses, and its levels are the
    // element children of the root's first element child.
    view.doc = std::make_shared<pugi::xml_document>();
    // Read as binary, so the parser gets the bytes exactly as stored.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // load_buffer works on its own copy, so the local string may go. The nodes collected below are
    // only handles into this document; the view holds it by shared pointer to keep them valid
    // after the return.
    view.doc->load_buffer(s.data(), s.size());
    pugi::xml_node holder;
    // Steps over anything that is not an element, such as a comment, which would otherwise be
    // taken for the holder or counted as a level.
    for (pugi::xml_node c = view.doc->document_element().first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            holder = c;
            break;
        }
    }
    for (pugi::xml_node l = holder.first_child(); l; l = l.next_sibling()) {
        if (l.type() == pugi::node_element) view.nodes.push_back(l);
    }
    // Level n and node n must describe the same element. The two readings open the file
    // separately, so a different count means they can't be paired, and the levels are dropped to
    // leave an empty view with an error.
    if (view.nodes.size() != view.levels.size()) {
        view.error = path + ": the file changed while it was read";
        view.levels.clear();
    }
    return view;
}

bool isTutorialLevel(int number) { return zintaro::gameplay::board::fue::FueController::hasInstructions(number); }

bool isRatePromptLevel(int number) {
    const auto& prompts = GameProperties::LEVELS_TO_SHOW_RATE_GAME_POPUP;
    return std::find(prompts.begin(), prompts.end(), number) != prompts.end();
}

// Counts the borders at or below the number, a border being the first level of its zone. With
// borders 21 and 41, level 20 gives 0, level 21 gives 1 and level 41 gives 2.
int zoneOf(int number) {
    int zone = 0;
    for (int border : GameProperties::LEVEL_ZONES) {
        if (number >= border) ++zone;
    }
    return zone;
}

// The index in the result is the zone, which matches zoneOf: each border both starts a zone here
// and raises the count there.
std::vector<int> zoneStarts() {
    std::vector<int> starts{1};
    for (int border : GameProperties::LEVEL_ZONES) starts.push_back(border);
    return starts;
}

int regularLevelsEndNumber() { return GameProperties::LEVEL_ZONES.back() - 1; }

// The order decides where a level fits several kinds. The hardcore flag wins, so such a level is
// held to a floor of 0.15 even if its number also has a tutorial, which would ask for 0.85.
LevelKind kindOf(const LevelParams& level, int number) {
    if (level.isHardcoreLevel()) return LevelKind::Hardcore;
    if (isTutorialLevel(number)) return LevelKind::Tutorial;
    if (isRatePromptLevel(number)) return LevelKind::RatePrompt;
    return LevelKind::Regular;
}

const char* kindName(LevelKind kind) {
    // There is no default case, so a compiler can warn when a new kind is added without a name.
    switch (kind) {
        case LevelKind::Tutorial: return "tutorial";
        case LevelKind::RatePrompt: return "rate prompt";
        case LevelKind::Regular: return "regular";
        case LevelKind::Hardcore: return "hardcore";
    }
    return "";
}

double winRateFloor(LevelKind kind) {
    switch (kind) {
        case LevelKind::Tutorial:
        case LevelKind::RatePrompt: return 0.85;
        case LevelKind::Regular: return 0.30;
        case LevelKind::Hardcore: return 0.15;
    }
    return 0;
}

std::vector<int> meterSlots(const LevelParams& level) {
    std::vector<int> slots;
    const auto& types = level.powerupData().singlePowerupTypes();
    for (size_t s = 0; s < types.size(); ++s) {
        // Tests for non-zero rather than positive, because a negative type is a meter whose
        // powerup name is unknown, and it still takes a place in the row.
        if (types[s] != 0) slots.push_back(int(s));
    }
    return slots;
}

// An unknown name sets all eight bits here and none in namedMeterPowerups. For types 4, -1 and 0
// this gives 0xFF, the other gives 4. Use this one to ask what a level could give, the other to
// ask what it plainly offers.
uint32_t meterPowerups(const LevelParams& level) {
    uint32_t bits = 0;
    for (int32_t t : level.powerupData().singlePowerupTypes()) bits |= t < 0 ? 0xFFu : uint32_t(t);
    return bits;
}

std::string goalSummary(const LevelParams& level) {
    const auto& g = level.goalData();
    std::vector<std::string> parts;
    // The cast drops the fraction, which std::to_string would print as six decimals.
    if (g.scoreRequired() != 0) parts.push_back("score " + std::to_string(int64_t(g.scoreRequired())));
    if (g.doClearBaddies()) parts.push_back("masks");
    if (g.doClearGlass()) parts.push_back("glass");
    if (g.doClearCages()) parts.push_back("cages");
    if (g.doClearImmovableTiles()) parts.push_back("immovable");
    if (g.doClearMagicGems()) parts.push_back("gems");
    for (const auto& r : g.powerupsRequired()) {
        parts.push_back(zintaro::gameplay::board::powerups::PowerupsHelper::getPowerupComboStringFromBit(uint32_t(r.bit)) + " x" +
                        std::to_string(r.count));
    }
    if (parts.empty()) return "none";
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Each flag adds 0 or 1, and each required combination counts by itself. A goal of score, glass
// and two combinations gives 4 here but only three entries in goalKinds, which folds the
// combinations into one.
int subgoalCount(const LevelParams& level) {
    const auto& g = level.goalData();
    return (g.scoreRequired() != 0) + g.doClearBaddies() + g.doClearGlass() + g.doClearCages() + g.doClearImmovableTiles() +
           g.doClearMagicGems() + int(g.powerupsRequired().size());
}

namespace {
// The values are indexes into features(), so the order here must be the order of that list. A new
// feature needs an entry at the same place in both and a case in hasFeature.
enum FeatureId {
    MASKS,
    GLASS,
    DOUBLE_GLASS,
    ICED_TILES,
    ICE_SEEDS,
    ADJACENT,
    COLOR_CLEAR,
    CAGES,
    GEMS,
    DIAGONALS,
    BLACK_HOLES,
    STRONG_WALLS,
    DIVISIBLE,
    WALLS,
    BOMB,
    COL,
    ROW,
    IMMOVABLE_TILES,
    TWO_CELL_TILES,
};

bool anyChar(const std::vector<std::string>& lines, const std::string& chars) {
    for (const auto& l : lines) {
        if (l.find_first_of(chars) != std::string::npos) return true;
    }
    return false;
}
}  // namespace

uint32_t namedMeterPowerups(const LevelParams& level) {
    uint32_t bits = 0;
    for (int32_t t : level.powerupData().singlePowerupTypes()) bits |= t > 0 ? uint32_t(t) : 0u;
    return bits;
}

std::string powerupName(uint32_t bit) { return zintaro::gameplay::board::powerups::PowerupsHelper::getPowerupComboStringFromBit(bit); }

std::vector<std::string> goalKinds(const LevelParams& level) {
    const auto& g = level.goalData();
    std::vector<std::string> kinds;
    if (g.scoreRequired() != 0) kinds.push_back("score");
    if (g.doClearBaddies()) kinds.push_back("masks");
    if (g.doClearGlass()) kinds.push_back("glass");
    if (g.doClearCages()) kinds.push_back("cages");
    if (g.doClearImmovableTiles()) kinds.push_back("immovable");
    if (g.doClearMagicGems()) kinds.push_back("gems");
    if (!g.powerupsRequired().empty()) kinds.push_back("combination");
    return kinds;
}

// Only "#" is told apart; every other character becomes ".", so walls or masks don't change the
// silhouette. A board of 3 columns and 2 rows with a hole in its top left corner gives
// "3x2:#../.../".
std::string silhouette(const LevelParams& level) {
    const int cols = int(level.gridCols()), rows = int(level.gridRows());
    std::string s = std::to_string(cols) + "x" + std::to_string(rows) + ":";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) s += layoutAt(level, c, r) == '#' ? '#' : '.';
        s += '/';
    }
    return s;
}

// Scans upwards from level 1 and stops at the first hit, so each entry is the lowest level holding
// the feature. 0 can stand for "none" because no level has that number.
std::vector<int> firstLevels(const LevelFileView& file) {
    std::vector<int> first(features().size(), 0);
    for (size_t f = 0; f < first.size(); ++f) {
        for (int n = 1; n <= file.count() && !first[f]; ++n) {
            if (hasFeature(file.level(n), f)) first[f] = n;
        }
    }
    return first;
}

std::string pct(double share) {
    std::ostringstream s;
    // Without std::fixed the precision would count significant digits instead of decimals. 0.98765
    // prints as 98.8 %.
    s << std::fixed << std::setprecision(1) << share * 100 << " %";
    return s.str();
}

std::string num(double v) {
    std::ostringstream s;
    // std::fixed keeps large values out of exponent form: 1234567 would otherwise print as 1e+06.
    s << std::fixed << std::setprecision(0) << v;
    return s.str();
}

const std::vector<Feature>& features() {
    // Built on the first call and kept, so the returned reference stays valid and an index means
    // the same feature throughout the run.
    static const std::vector<Feature> list{
        {"masks \"b\" \"B\" \"c\"", 4},
        {"glass \"s\"", 10},
        {"double glass \"S\"", 16},
        {"iced tiles \"i\" (lianas)", 19},
        {"liana seeds \"I\"", 25},
        {"Adjacent powerup", 14},
        {"ColorClear powerup", 37},
        {"cages \"@\"", 58},
        {"magic gems \"g\" \"G\"", 71},
        {"Slash and BackSlash powerups", 77},
        {"black holes \"h\" \"H\"", 82},
        {"the strongest walls \"Y\" \"z\" \"Z\"", 121, true},
        {"divisible tiles", 0, true},
        {"walls \"x\" \"X\" \"y\"", 0},
        {"Bomb powerup", 0},
        {"Col powerup", 0},
        {"Row powerup", 0},
        {"immovable tiles \"a\"", 0},
        {"two-cell tiles \",\" \"=\" \"|\"", 0},
    };
    return list;
}

bool hasFeature(const LevelParams& level, size_t feature) {
    const auto& layout = level.layoutArray();
    const auto& glass = level.glassLayoutArray();
    const auto& marks = level.extraPropertiesSpacesLayoutArray();
    // Takes the named powerups only. With meterPowerups one unknown name would make the level hold
    // every powerup feature at once, and spoil the first appearances.
    const uint32_t powerups = namedMeterPowerups(level);
    auto specific = [&](auto pred) {
        const auto& tiles = level.specificTiles();
        return std::any_of(tiles.begin(), tiles.end(), pred);
    };
    switch (FeatureId(feature)) {
        // Masks come from two places, the layout characters and the separately listed tiles, and
        // either is enough.
        case MASKS: return anyChar(layout, "bBc") || specific([](const auto& t) { return t.isBaddie; });
        case GLASS: return anyChar(glass, "s");
        case DOUBLE_GLASS: return anyChar(glass, "S");
        // Ice can be the cell's own character or a mark laid over another tile, so both grids are
        // searched; cages work the same way.
        case ICED_TILES: return anyChar(layout, "i") || anyChar(marks, "i");
        case ICE_SEEDS: return anyChar(layout, "I");
        case ADJACENT: return powerups & PowerupType::ActivateAdjacent;
        case COLOR_CLEAR: return powerups & PowerupType::ColorClear;
        case CAGES: return anyChar(layout, "@") || anyChar(marks, "@");
        case GEMS: return anyChar(layout, "gG");
        case DIAGONALS: return powerups & (PowerupType::Slash | PowerupType::BackSlash);
        case BLACK_HOLES: return anyChar(layout, "hH");
        // A divisible mask is left to the masks feature, so it doesn't count as a first divisible
        // tile.
        case DIVISIBLE: return specific([](const auto& t) { return t.isDivisible && !t.isBaddie; });
        case STRONG_WALLS: return anyChar(layout, "YzZ");
        case WALLS: return anyChar(layout, "xXy");
        case BOMB: return powerups & PowerupType::Bomb;
        case COL: return powerups & PowerupType::Col;
        case ROW: return powerups & PowerupType::Row;
        case IMMOVABLE_TILES: return anyChar(layout, "a");
        case TWO_CELL_TILES: return anyChar(layout, ",=|");
    }
    return false;
}

char layoutAt(const LevelParams& level, int col, int row) {
    const auto& lines = level.layoutArray();
    // Rows may be missing or shorter than the board, so both lengths are tested before the read;
    // callers can pass neighbours beyond the edge.
    if (row < 0 || row >= int(lines.size()) || col < 0) return '.';
    const auto& line = lines[size_t(row)];
    return col < int(line.size()) ? line[size_t(col)] : '.';
}

char glassAt(const LevelParams& level, int col, int row) {
    const auto& lines = level.glassLayoutArray();
    // Outside the written lines there is no glass, shown by a space where layoutAt gives a dot.
    if (row < 0 || row >= int(lines.size()) || col < 0) return ' ';
    const auto& line = lines[size_t(row)];
    return col < int(line.size()) ? line[size_t(col)] : ' ';
}

int fixedSlot(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    // "d" fixes the same slot as "0", so neighbouring cells written "d" and "0" belong to one
    // group.
    if (ch == 'd') return 0;
    return -1;
}

// Flood fill from the start cell over its four sides, taking cells that fix the same slot. The
// result is empty when the start is off the board or fixes no slot, and holds one cell when no
// neighbour matches. Cells left to chance never join, so the group in play can be larger.
std::vector<std::pair<int, int>> fixedGroup(const LevelParams& level, int col, int row) {
    std::vector<std::pair<int, int>> group;
    const int cols = int(level.gridCols()), rows = int(level.gridRows());
    const int slot = fixedSlot(layoutAt(level, col, row));
    if (slot < 0 || col < 0 || row < 0 || col >= cols || row >= rows) return group;
    std::vector<char> seen(size_t(cols) * size_t(rows), 0);
    std::vector<std::pair<int, int>> todo{{col, row}};
    // Cells are stored column by column: (2, 1) on a board of 8 rows is index 2 * 8 + 1 = 17. A
    // cell is marked when it is queued, not when it is taken out, so two neighbours can't both
    // queue it.
    seen[size_t(col) * size_t(rows) + size_t(row)] = 1;
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        group.push_back({c, r});
        for (auto [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const int nc = c + dc, nr = r + dr;
            if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
            char& s = seen[size_t(nc) * size_t(rows) + size_t(nr)];
            if (s || fixedSlot(layoutAt(level, nc, nr)) != slot) continue;
            s = 1;
            todo.push_back({nc, nr});
        }
    }
    // The fill order depends on the stack; sorting by column, then row, gives callers a stable
    // list.
    std::sort(group.begin(), group.end());
    return group;
}

}  // namespace levels

/*
 * Checks a level file without playing it and returns what it finds as a list of errors and
 * warnings. Each level is first checked alone for form, then the file as a whole for its flags,
 * first appearances and tutorial levels, and the campaign rules add their findings last. The
 * checks compare the game's parsed model with the raw XML, since text the loader ignores or
 * changes shows only in the XML. They don't stop one another: a check returns early only where its
 * later steps would have nothing valid to read.
 */
#include "Lint.h"

#include "Campaign.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "zintaro/game/settings/levels/LevelXml.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace levels {

using zintaro::game::settings::levels::LevelXml;
using zintaro::gameplay::board::powerups::PowerupsHelper;
using zintaro::gameplay::board::powerups::PowerupType;

namespace {

constexpr int MAX_METERS = 3;
constexpr int MIN_HARDCORE_LEVELS = 12;
constexpr int MAX_DISPLAY_COLOR = 4;
// A meter that fills early (level 3) fills within this many cleared tiles.
constexpr int EARLY_METER_THRESHOLD = 10;
// Level 1 alone may carry this name; on other levels a name the game does not know is an error.
constexpr const char* FIRST_LEVEL_POWERUP = "EmptyForFUE";

// Gathers findings in one list that is never cleared, so an object is meant for a single run. It
// keeps a reference to the view, which must outlive it.
class Linter {
public:
    explicit Linter(const LevelFileView& file) : _file(file) {}

    std::vector<Finding> run() {
        // A view with an error has no levels to check, so the load fault is the only finding.
        if (!_file.ok()) {
            add(0, "load", _file.error);
            return _findings;
        }
        // Form comes before the rules across levels, so findings are grouped by check, not sorted
        // by level number.
        for (int n = 1; n <= _file.count(); ++n) lintLevel(n);
        lintFlags();
        lintFirstAppearances();
        lintTutorialLevels();
        const auto campaign = campaignFindings(_file);
        _findings.insert(_findings.end(), campaign.begin(), campaign.end());
        return _findings;
    }

private:
    // Level 0 stands for the file as a whole. The last argument turns an error into a warning, for
    // things that the game tolerates.
    void add(int level, const std::string& rule, const std::string& message, bool error = true) {
        _findings.push_back({level, rule, message, error});
    }

    // ---- one level's form

    void lintLevel(int n) {
        const LevelParams& level = _file.level(n);
        const pugi::xml_node node = _file.node(n);
        lintElements(n, node);
        lintGrids(n, node);
        lintColours(n, level, node);
        lintStars(n, level, node);
        lintMovesAndGoal(n, level, node);
        // The rows set the cell size: 7 rows make cells of 64 pixels, so 8 columns would need 512
        // of the 448 available. As many columns as rows just fit.
        if (level.gridRows() < level.gridCols()) {
            add(n, "form.board-fit",
                "the board has " + std::to_string(level.gridCols()) + " columns but only " + std::to_string(level.gridRows()) +
                    " rows: a cell is 448 / rows pixels, so more columns than rows run off the 448-pixel board");
        }
    }

    void lintElements(int n, const pugi::xml_node& node) {
        static const std::set<std::string> known{"_sKey",         "_nFUELevelID",   "_nMovesAllowed",
                                                 "_nDoShowUndoButton", "_bIsRegularLevelsEnd", "_bIsHardcoreLevel",
                                                 "_gLayout",      "_gGlassSpaces",  "_gExtraPropertiesSpaces",
                                                 "SpecificTiles", "GoalCriteria",   "StarThresholds"};
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string name = c.name();
            // Colour elements pass here whatever follows the prefix; lintColours checks their
            // numbers, so a bad one is reported once.
            if (known.count(name) || name.rfind("Color_", 0) == 0) continue;
            add(n, "form.unread-element", "element <" + name + "> is not read by the game", false);
        }
        for (const char* flag : {"_bIsRegularLevelsEnd", "_bIsHardcoreLevel"}) {
            pugi::xml_node e = node.child(flag);
            // A missing flag is fine and reads as false; only a flag that is written with some
            // other text is a fault.
            if (!e) continue;
            const std::string text = LevelXml::text(e);
            if (text != "true" && text != "false") {
                add(n, "form.flag-text",
                    std::string(flag) + " reads \"" + text + "\": only the exact text \"true\" sets it, anything else reads as false");
            }
        }
    }

    // Spaces at the edges of a row are looked for in the raw text, where they can still be told
    // from the indentation. Row lengths are compared further down on the parsed layout, because
    // that is what the game uses.
    void lintGrids(int n, const pugi::xml_node& node) {
        for (const char* name : {"_gLayout", "_gGlassSpaces", "_gExtraPropertiesSpaces"}) {
            pugi::xml_node e = node.child(name);
            if (!e) continue;
            // The written lines, with the tabs that indent them taken out.
            std::vector<std::string> lines;
            std::string line;
            // The added line break closes the last row, which would otherwise stay in the buffer
            // unchecked.
            for (char ch : LevelXml::text(e) + "\n") {
                if (ch == '\t' || ch == '\r') continue;
                if (ch == '\n') {
                    lines.push_back(line);
                    line.clear();
                } else {
                    line += ch;
                }
            }
            while (!lines.empty() && LevelXml::trim(lines.back()).empty()) lines.pop_back();
            // Blank lines around the grid are not rows. The text "\n\t\tab\n\t" splits into an
            // empty line, "ab" and an empty line; the last is dropped and the first skipped, so
            // "ab" is reported as row 0.
            size_t first = 0;
            while (first < lines.size() && LevelXml::trim(lines[first]).empty()) ++first;
            for (size_t r = first; r < lines.size(); ++r) {
                const std::string& l = lines[r];
                if (!l.empty() && (l.front() == ' ' || l.back() == ' ')) {
                    add(n, "form.grid-space",
                        std::string(name) + " row " + std::to_string(r - first) + " \"" + l +
                            "\" begins or ends with a space: a space is a cell (an empty one); indent grids with tabs and "
                            "write an empty cell as `");
                }
            }
        }
        const auto& layout = _file.level(n).layoutArray();
        // Row 0 sets the width. With 8 cells there, a row of 10 loses its last 2, which is an
        // error, while a row of 6 is filled up with random tiles, which may be intended and only
        // warns. An empty layout never enters the loop.
        for (size_t r = 1; r < layout.size(); ++r) {
            if (layout[r].size() > layout[0].size()) {
                add(n, "form.grid-ragged",
                    "_gLayout row " + std::to_string(r) + " is longer than row 0: its last " +
                        std::to_string(layout[r].size() - layout[0].size()) + " cells are not read");
            } else if (layout[r].size() < layout[0].size()) {
                add(n, "form.grid-ragged",
                    "_gLayout row " + std::to_string(r) + " is shorter than row 0: its missing cells get tiles drawn by weight",
                    false);
            }
        }
    }

    void lintColours(int n, const LevelParams& level, const pugi::xml_node& node) {
        const auto& powerups = level.powerupData();
        const int slots = powerups.numColorSlots();
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            const std::string name = c.name();
            if (c.type() != pugi::node_element || name.rfind("Color_", 0) != 0) continue;
            // 6 is the length of "Color_", so what remains must be the slot number.
            const std::string digits = name.substr(6);
            const bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit);
            // The digit test comes first because std::stoi throws on text that is no number. With
            // Color_0, Color_1 and Color_3 the list ends at the missing 2, so there are 2 slots
            // and Color_3 is reported, as 3 >= 2.
            if (!number || std::stoi(digits) >= slots) {
                add(n, "form.colour-element",
                    "<" + name + "> is not read: the level's colour slots are Color_0 to Color_" + std::to_string(slots - 1) +
                        (number && std::stoi(digits) >= LevelParams::NUM_COLORS_TO_USE
                             ? " and there are at most " + std::to_string(LevelParams::NUM_COLORS_TO_USE)
                             : " (the first missing number ends the list)"));
            }
        }
        for (int s = 0; s < slots; ++s) {
            // Written as "not above 0", so a negative weight is caught as well.
            if (!(powerups.weights()[size_t(s)] > 0)) {
                add(n, "form.weight", "Color_" + std::to_string(s) + " has weight 0: its colour never comes on new tiles");
            }
        }
        // Meters.
        const auto& types = powerups.singlePowerupTypes();
        const auto& thresholds = powerups.powerupThresholds();
        const auto meters = meterSlots(level);
        if (int(meters.size()) > MAX_METERS) {
            add(n, "form.meters",
                std::to_string(meters.size()) + " powerup meters: the row has room for 6, the design allows " +
                    std::to_string(MAX_METERS));
        }
        for (int s : meters) {
            const std::string slot = "Color_" + std::to_string(s);
            const std::string text = LevelXml::text(node.child(slot.c_str()).child("_nPowerupType"));
            // A negative type marks a name the game does not know. The name is read again from the
            // XML, since the type alone can't tell the first level's special name from a typing
            // error.
            if (types[size_t(s)] < 0 && !(n == 1 && text == FIRST_LEVEL_POWERUP)) {
                add(n, "form.powerup-name",
                    slot + " names the powerup \"" + text +
                        "\", which is none of Adjacent, Bomb, Col, Row, ColorClear, Slash, BackSlash: its tiles would carry every kind");
            }
            if (types[size_t(s)] == int32_t(PowerupType::PartyBomb)) {
                add(n, "form.powerup-name", slot + " gives PartyBomb, which only the final party hands out");
            }
            if (thresholds[size_t(s)] <= 0) {
                add(n, "form.meter-threshold", slot + " has a meter with threshold " + std::to_string(thresholds[size_t(s)]) +
                                                    ": it never fills");
            }
        }
        // Display colours.
        const auto& colours = level.colorsData();
        // Color_0 decides for the whole level whether the written display colours count, so the
        // others are judged against it.
        const bool fixed = bool(node.child("Color_0").child("_nColorDisplayOverride"));
        if (!fixed) {
            for (int s = 1; s < slots; ++s) {
                if (node.child(("Color_" + std::to_string(s)).c_str()).child("_nColorDisplayOverride")) {
                    add(n, "form.display",
                        "Color_" + std::to_string(s) +
                            " sets _nColorDisplayOverride but Color_0 does not: the overrides are ignored and the colours shuffled");
                    // One finding per level is enough, as the cure is the same for all the slots.
                    break;
                }
            }
            // Without fixed colours there is no lasting choice of display colours to compare, so
            // the range and duplicate checks are left out.
            return;
        }
        // Maps a display colour to the first slot that shows it. If slots 0, 1 and 2 all show
        // colour 3, the findings name 0 with 1 and 0 with 2. A colour out of range is not entered,
        // so it is reported for its range only.
        std::map<int, int> shownBy;
        for (int s = 0; s < slots && s < int(colours.viewColorIDs().size()); ++s) {
            const int id = colours.viewColorIDs()[size_t(s)];
            if (id < 0 || id > MAX_DISPLAY_COLOR) {
                add(n, "form.display",
                    "colour slot " + std::to_string(s) + " shows display colour " + std::to_string(id) +
                        ": only 0 to 4 (blue, green, yellow, purple, red) are used");
            } else if (shownBy.count(id)) {
                add(n, "form.display",
                    "colour slots " + std::to_string(shownBy[id]) + " and " + std::to_string(s) + " both show display colour " +
                        std::to_string(id));
            } else {
                shownBy[id] = s;
            }
        }
    }

    void lintStars(int n, const LevelParams& level, const pugi::xml_node& node) {
        const auto& t = level.starsData().getCurrentStarThresholds();
        pugi::xml_node stars = node.child("StarThresholds");
        std::vector<std::string> names;
        for (pugi::xml_node c = stars.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) names.push_back(c.name());
        }
        // Comparing the whole list of names catches a missing, extra or misplaced element at once.
        // The size test also guards the reads of t[0] to t[2] below, hence the return.
        if (t.size() != 3 || names != std::vector<std::string>{"ST_1", "ST_2", "ST_3"}) {
            add(n, "form.stars", "StarThresholds must hold ST_1, ST_2 and ST_3, in this order");
            return;
        }
        if (!(t[0] > 0 && t[0] < t[1] && t[1] < t[2])) {
            add(n, "form.stars",
                "star thresholds " + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]) +
                    " are out of order: ST_1 < ST_2 < ST_3, all above 0");
        }
        const double required = level.goalData().scoreRequired();
        // With a score goal of 5000 and ST_1 at 6000, a player could win at 5000 with no star.
        // Equal values are accepted, and a level without a score goal is not tested.
        if (required > 0 && t[0] > required) {
            add(n, "form.stars",
                "ST_1 " + std::to_string(t[0]) + " is above the score goal " + std::to_string(int64_t(required)) +
                    ": a win could earn no star");
        }
    }

    void lintMovesAndGoal(int n, const LevelParams& level, const pugi::xml_node& node) {
        const int moves = level.movesData().movesAllowed();
        const int subgoals = subgoalCount(level);
        pugi::xml_node goal = node.child("GoalCriteria");
        // The first level turns the usual rules round: its tutorial ends it, so it must have
        // neither a move limit nor a goal, while the other levels need both.
        if (n == 1) {
            if (moves != -1) add(n, "form.moves-goal", "the first level has no move limit: _nMovesAllowed -1");
            if (goal.first_child()) add(n, "form.moves-goal", "the first level has an empty GoalCriteria: only its tutorial ends it");
        } else {
            if (moves <= 0) add(n, "form.moves-goal", "no move limit (_nMovesAllowed " + std::to_string(moves) + ")");
            if (subgoals == 0) add(n, "form.moves-goal", "no goal: GoalCriteria names no subgoal, so the level is never won");
        }
        // Goal elements the game reads, and their values.
        static const std::set<std::string> flags{"_nDoClearBaddies", "_nDoClearCages", "_nDoClearGlass",
                                                 "_nDoClearImmovableTiles", "_nDoClearMagicGems"};
        // The parsed goal holds only what the game understood, so misspelt or ignored elements
        // have to be looked for in the XML.
        for (pugi::xml_node c = goal.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string name = c.name();
            if (name == "_nScore") continue;
            if (flags.count(name)) {
                // The game takes the subgoal only for the value 1; a 2 or the word "true" would
                // leave it out without a word.
                if (LevelXml::wholeText(LevelXml::text(c)) != 1) {
                    add(n, "form.goal-element", "<" + name + "> reads \"" + LevelXml::text(c) + "\": only 1 sets the subgoal");
                }
                continue;
            }
            bool known = false;
            if (name.rfind("_nPowerupCombo_", 0) == 0) {
                // Builds the name of each of the 255 possible sets of the eight powerups and
                // compares it with the element. The right powerups in another order match none of
                // them and are reported as not read.
                for (uint32_t v = 1; v < 256 && !known; ++v) {
                    known = name == "_nPowerupCombo_" + PowerupsHelper::getPowerupComboStringFromBit(v);
                }
            }
            if (!known) {
                add(n, "form.goal-element",
                    "<" + name + "> is not read: combinations are named by their powerups in the order Adjacent, Bomb, Col, "
                                 "Row, ColorClear, PartyBomb, Slash, BackSlash");
            } else if (LevelXml::wholeText(LevelXml::text(c)) <= 0) {
                add(n, "form.goal-element", "<" + name + "> asks for " + LevelXml::text(c) + " activations");
            }
        }
        const auto& g = level.goalData();
        // An unknown powerup name counts as every kind here, so it brings its own finding but no
        // second one about the goal.
        const uint32_t given = meterPowerups(level);
        for (const auto& r : g.powerupsRequired()) {
            // All bits asked for must be among those given, not just some: a goal of bits 6 with
            // meters giving 2 leaves 6 & 2 = 2, which is not 6.
            if ((given & uint32_t(r.bit)) != uint32_t(r.bit)) {
                add(n, "form.goal-powerup",
                    "the goal asks for " + PowerupsHelper::getPowerupComboStringFromBit(uint32_t(r.bit)) +
                        ", which no combination of the level's meters gives");
            }
        }
        // Searches the layout, or the grid of extra marks when asked to, for any of the
        // characters.
        auto any = [&](const std::string& chars, bool marks = false) {
            for (const auto& l : marks ? level.extraPropertiesSpacesLayoutArray() : level.layoutArray()) {
                if (l.find_first_of(chars) != std::string::npos) return true;
            }
            return false;
        };
        auto anyGlass = [&] {
            for (const auto& l : level.glassLayoutArray()) {
                if (l.find_first_of("sS") != std::string::npos) return true;
            }
            return false;
        };
        // Also used for the immovable tiles below, since a mask given as a specific tile has no
        // character in the layout to find.
        const bool masks = any("bBc") || std::any_of(level.specificTiles().begin(), level.specificTiles().end(),
                                                     [](const auto& t) { return t.isBaddie; });
        auto nothing = [&](const char* what) {
            add(n, "form.goal-met", std::string("the goal clears all ") + what + ", but the level starts without any: it is won at the first move");
        };
        if (g.doClearBaddies() && !masks) nothing("masks");
        if (g.doClearGlass() && !anyGlass()) nothing("glass");
        // Cages and ice may stand in either grid, so the goal counts as met only when both are
        // without them.
        if (g.doClearCages() && !any("@") && !any("@", true)) nothing("cages");
        if (g.doClearMagicGems() && !any("gG")) nothing("magic gems");
        // Walls, masks, gems, fixed tiles and ice all count as immovable. Black holes and liana
        // seeds are left out of the list, so a level with only those is reported as won from the
        // start.
        if (g.doClearImmovableTiles() && !any("xXyYzZbBcgGai") && !any("i", true) && !masks) nothing("immovable tiles");
        // Glass breaks only under a tile that a hit clears: none ever stands on a
        // hole, a liana seed or a black hole.
        for (int r = 0; r < int(level.gridRows()); ++r) {
            for (int c = 0; c < int(level.gridCols()); ++c) {
                const char glass = glassAt(level, c, r);
                const char cell = layoutAt(level, c, r);
                // Cells beyond the written rows read as "." and " ", which match neither test, so
                // short grids need no check of their own.
                if ((glass == 's' || glass == 'S') && std::string("#IhH").find(cell) != std::string::npos) {
                    add(n, "form.glass-out-of-reach",
                        "glass at (" + std::to_string(c) + ", " + std::to_string(r) + ") lies under \"" + std::string(1, cell) +
                            "\", where no tile ever stands: it never breaks");
                }
            }
        }
        if (any("gG") && meterSlots(level).empty()) {
            add(n, "form.gems-without-powerups", "magic gems, but no meter: only powerups crush them");
        }
        if (g.doClearImmovableTiles() && any("hH")) {
            add(n, "form.black-hole-immovable",
                "a black hole with the goal to clear all immovable tiles: the hole is never removed, and the game leaves it "
                "out of that count, which a player cannot see");
        }
    }

    // ---- the end of the regular levels and the hardcore levels

    void lintFlags() {
        // The border comes from the game's zones, not from the file, so moving the flag in the
        // file can't move the rule.
        const int end = regularLevelsEndNumber();
        std::vector<int> ends;
        for (int n = 1; n <= _file.count(); ++n) {
            if (_file.level(n).isRegularLevelsEnd()) ends.push_back(n);
        }
        // Only a file with no flag at all is told that it is missing. A single flag on the wrong
        // level gives one finding, the misplaced one below, instead of two for the same mistake.
        if (ends.empty()) {
            add(0, "flags.end", "no level carries _bIsRegularLevelsEnd \"true\"; level " + std::to_string(end) + " must");
        }
        for (int n : ends) {
            if (n != end) {
                add(n, "flags.end",
                    "_bIsRegularLevelsEnd on level " + std::to_string(n) + ": only level " + std::to_string(end) +
                        ", the last before the hardcore zone, carries it");
            }
        }
        int hardcore = 0;
        for (int n = 1; n <= _file.count(); ++n) {
            const bool isHard = _file.level(n).isHardcoreLevel();
            hardcore += isHard;
            // The end level itself is still regular and may not be hardcore; the level after it is
            // the first that must be. In a file that stops before the end level the second test
            // never applies.
            if (n <= end && isHard) add(n, "flags.hardcore", "a hardcore level among the regular levels (1 to " + std::to_string(end) + ")");
            if (n > end && !isHard) add(n, "flags.hardcore", "after the regular levels every level is hardcore (_bIsHardcoreLevel \"true\")");
        }
        // Belongs to no single level, so it is filed under level 0.
        if (hardcore < MIN_HARDCORE_LEVELS) {
            add(0, "flags.hardcore",
                std::to_string(hardcore) + " hardcore levels after level " + std::to_string(end) + "; at least " +
                    std::to_string(MIN_HARDCORE_LEVELS) + " are needed");
        }
    }

    // ---- first appearances

    void lintFirstAppearances() {
        const auto& list = features();
        // Entry f is the lowest level that holds feature f, or 0 for a feature the file never
        // uses.
        const auto firsts = firstLevels(_file);
        for (size_t f = 0; f < list.size(); ++f) {
            const int due = list[f].firstLevel;
            // Features due at 0 may come at any level.
            if (due == 0) continue;
            const int first = firsts[size_t(f)];
            // Too early is blamed on the level that shows the feature, too late or never on the
            // level that should. For glass, due at 10: a first use at 7 is filed under level 7,
            // one at 12 under level 10. A file of 8 levels without glass gives nothing, as it does
            // not reach level 10.
            if (first && first < due) {
                add(first, "first-appearance",
                    list[f].name + " appear at level " + std::to_string(first) + ", before level " + std::to_string(due) +
                        ", where the tutorial introduces them");
            } else if (due <= _file.count() && first != due) {
                add(due, "first-appearance",
                    list[f].name + (first ? " first appear at level " + std::to_string(first) : std::string(" never appear")) +
                        "; the tutorial introduces them at level " + std::to_string(due));
            }
        }
        // The checks from here on name fixed levels and test the count first, because level()
        // reads without a bounds check. A shorter file is not blamed for levels it does not have.
        if (_file.count() >= 82) {
            const auto& l = _file.level(82);
            bool runOfTwo = false;
            // The feature list accepts "h" or "H" for a black hole; this level needs the capital
            // one.
            for (const auto& line : l.layoutArray()) runOfTwo |= line.find('H') != std::string::npos;
            if (!runOfTwo) add(82, "first-appearance", "the black hole of level 82 steals 2 adjacent tiles: write it \"H\"");
        }
        if (_file.count() >= 77) {
            const auto& l = _file.level(77);
            const uint32_t bits = meterPowerups(l);
            // The diagonals feature is satisfied by one of the two, so the need for both is tested
            // here.
            if (!(bits & PowerupType::Slash) || !(bits & PowerupType::BackSlash)) {
                add(77, "first-appearance", "level 77 introduces both Slash and BackSlash: give one meter each");
            }
            if (!l.goalData().doClearMagicGems()) add(77, "first-appearance", "level 77's diagonals are there to reach magic gems: clear them");
        }
        if (_file.count() >= 10) {
            const auto& l = _file.level(10);
            // fixedGroup returns nothing when (1, 1) is not fixed, so the size test covers both a
            // random cell and a lone one.
            if (glassAt(l, 1, 1) != 's' || fixedGroup(l, 1, 1).size() < 2) {
                add(10, "first-appearance",
                    "level 10 shows its glass under the group at (1, 1): put \"s\" there and fix a group of two or more "
                    "with layout digits");
            }
        }
    }

    // ---- the tutorial levels: what their instructions point at

    void lintTutorialLevels() {
        if (_file.count() >= 1) lintFirstLevel();
        if (_file.count() >= 2) {
            const auto& l = _file.level(2);
            const auto meters = meterSlots(l);
            const auto& types = l.powerupData().singlePowerupTypes();
            // The size is tested before meters[0] is read, and oneLine guards the same read in the
            // condition below.
            const bool oneLine = meters.size() == 1 && (types[size_t(meters[0])] == int32_t(PowerupType::Col) ||
                                                       types[size_t(meters[0])] == int32_t(PowerupType::Row));
            const auto& req = l.goalData().powerupsRequired();
            // One subgoal and one required powerup together rule out any goal beside it, and the
            // powerup asked for must be the one the meter gives.
            if (!oneLine || subgoalCount(l) != 1 || req.size() != 1 || req[0].bit != types[size_t(meters[0])] || req[0].count != 1) {
                add(2, "tutorial.level2",
                    "level 2 has one Col or Row meter and the one goal to fire that powerup once (\"activatePowerups\")");
            }
        }
        if (_file.count() >= 3) {
            const auto& l = _file.level(3);
            bool early = false;
            // One quick meter is enough; the others may be slow.
            for (int s : meterSlots(l)) early |= l.powerupData().powerupThresholds()[size_t(s)] <= EARLY_METER_THRESHOLD;
            if (!early) {
                add(3, "tutorial.level3",
                    "level 3 tells that a powerup costs no move: give it a meter that fills early (threshold " +
                        std::to_string(EARLY_METER_THRESHOLD) + " or less)");
            }
        }
        if (_file.count() >= 6) {
            const auto& l = _file.level(6);
            const uint32_t bits = meterPowerups(l);
            const int hidden = unreachableMasks(l);
            // Three needs at once: enough hidden masks, a line powerup to reach them, and the goal
            // that makes the player do it. The count goes into the message, so a designer sees how
            // many are still lacking.
            if (hidden < 4 || !(bits & (PowerupType::Col | PowerupType::Row)) || !l.goalData().doClearBaddies()) {
                add(6, "tutorial.level6",
                    "level 6 asks to clear masks, at least 4 of them out of reach of plain taps (" + std::to_string(hidden) +
                        " now), with a Col or Row meter to reach them");
            }
        }
        if (_file.count() >= 7) {
            const auto& l = _file.level(7);
            const auto meters = meterSlots(l);
            const auto& types = l.powerupData().singlePowerupTypes();
            // Both types must be positive, since an unknown name has no combination that a goal
            // could ask for.
            bool ok = meters.size() == 2 && types[size_t(meters[0])] > 0 && types[size_t(meters[1])] > 0 &&
                      types[size_t(meters[0])] != types[size_t(meters[1])];
            if (ok) {
                // The combination is the union of the two bits: 2 and 4 make 6, and the goal must
                // ask for exactly 6. Asking for either powerup alone does not count.
                const uint32_t both = uint32_t(types[size_t(meters[0])] | types[size_t(meters[1])]);
                bool asked = false;
                for (const auto& r : l.goalData().powerupsRequired()) asked |= uint32_t(r.bit) == both;
                ok = asked;
            }
            if (!ok) {
                add(7, "tutorial.level7",
                    "level 7 waits for two meters of different powerups: its goal is their combination");
            }
        }
        if (_file.count() >= 14) {
            if (!(meterPowerups(_file.level(14)) & PowerupType::ActivateAdjacent)) {
                add(14, "tutorial.level14", "level 14 introduces the Adjacent powerup: give it an Adjacent meter");
            }
        }
        if (_file.count() >= 33) {
            const auto& l = _file.level(33);
            const auto meters = meterSlots(l);
            const auto& types = l.powerupData().singlePowerupTypes();
            // Unlike level 7 the goal need not ask for the combination: two different meters and
            // masks to clear are enough.
            const bool two = meters.size() == 2 && types[size_t(meters[0])] != types[size_t(meters[1])];
            if (!two || !l.goalData().doClearBaddies()) {
                add(33, "tutorial.level33", "level 33 asks to clear masks with the combination of two meters' powerups");
            }
        }
    }

    // The tutorial points at fixed cells and at one colour, so the colour is settled first and
    // each later check builds on that slot.
    void lintFirstLevel() {
        const auto& l = _file.level(1);
        const pugi::xml_node node = _file.node(1);
        int yellow = -1;
        const auto& mapping = l.colorsData().viewColorIDs();
        // The mapping is trusted only when the file fixes it; otherwise the colours are shuffled
        // and no slot can be counted on to be yellow.
        if (node.child("Color_0").child("_nColorDisplayOverride")) {
            for (size_t s = 0; s < mapping.size(); ++s) {
                if (mapping[s] == 2) yellow = int(s);
            }
        }
        if (yellow < 0) {
            add(1, "tutorial.level1", "the first level fixes its display colours and shows one slot yellow (_nColorDisplayOverride 2)");
            // The checks below use the slot as an index, so they can't go on with -1.
            return;
        }
        const std::string slot = "Color_" + std::to_string(yellow);
        if (LevelXml::text(node.child(slot.c_str()).child("_nPowerupType")) != FIRST_LEVEL_POWERUP) {
            add(1, "tutorial.level1", "the yellow slot " + slot + " has the powerup \"" + std::string(FIRST_LEVEL_POWERUP) + "\"");
        }
        const auto first = fixedGroup(l, 3, 3);
        const auto second = fixedGroup(l, 0, 0);
        // A cell is yellow only if the layout fixes it. The same slot tested at the start cell
        // holds for its whole group, as fixedGroup joins only equal slots.
        auto isYellow = [&](int c, int r) { return fixedSlot(layoutAt(l, c, r)) == yellow; };
        if (!isYellow(3, 3) || first.size() < 2) {
            add(1, "tutorial.level1", "cell (3, 3) starts in a yellow group of two or more, fixed by layout digits");
        }
        if (!isYellow(0, 0) || second.size() < 2) {
            add(1, "tutorial.level1", "cell (0, 0) is in a yellow group of two or more, fixed by layout digits");
        }
        // The first tap lets tiles move in the columns it clears, so the second group must stand
        // in none of them. With the first group in columns 3 and 4, a second in 0 and 1 is fine,
        // but one that reaches column 3 is reported, as is one large group holding both cells.
        std::set<int> firstCols;
        for (auto [c, r] : first) firstCols.insert(c);
        bool apart = true;
        for (auto [c, r] : second) apart &= !firstCols.count(c);
        if (!apart) {
            add(1, "tutorial.level1",
                "the group at (0, 0) shares columns with the group at (3, 3): the first tap would move it before instruction 7 "
                "lifts it");
        }
        const int threshold = l.powerupData().powerupThresholds()[size_t(yellow)];
        // The meter must need more than the first group gives. With a group of 5, a threshold of 5
        // would fill at the first tap and is reported; 6 passes.
        if (threshold <= int(first.size())) {
            add(1, "tutorial.level1",
                "the yellow meter (threshold " + std::to_string(threshold) + ") fills with the first group of " +
                    std::to_string(first.size()) + ": it fills after at least two moves");
        }
    }

    // Masks that no plain tap can reach: every side is off the board, a hole,
    // a seed, a black hole or another such mask.
    static int unreachableMasks(const LevelParams& l) {
        // Assumes at first that every mask is hidden, then takes away those with an open side
        // until nothing changes. Starting from the full set matters: two masks that touch only
        // each other and the edge support one another and rightly stay.
        const int cols = int(l.gridCols()), rows = int(l.gridRows());
        auto mask = [&](int c, int r) { return std::string("bBc").find(layoutAt(l, c, r)) != std::string::npos; };
        std::set<std::pair<int, int>> hidden;
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r)
                if (mask(c, r)) hidden.insert({c, r});
        // One pass is not enough, because a mask that can be cleared opens the way to its
        // neighbours. In a single row of mask, mask, plain tile, the first pass frees the second
        // mask and the next pass frees the first, leaving 0. With a hole instead of the plain tile
        // both stay, giving 2. Each pass removes a mask or ends the loop, so it always finishes.
        for (bool changed = true; changed;) {
            changed = false;
            for (auto it = hidden.begin(); it != hidden.end();) {
                auto [c, r] = *it;
                bool reachable = false;
                for (auto [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nc = c + dc, nr = r + dr;
                    if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
                    const char ch = layoutAt(l, nc, nr);
                    // These neighbours give no tap: nothing stands there to be tapped, or the mask
                    // there is itself still hidden. A mask already taken out of the set counts as
                    // an open side.
                    if (ch == '#' || ch == 'I' || ch == 'h' || ch == 'H' || hidden.count({nc, nr})) continue;
                    reachable = true;
                }
                if (reachable) {
                    // erase returns the next element, which keeps the walk valid while the set
                    // shrinks.
                    it = hidden.erase(it);
                    changed = true;
                } else {
                    ++it;
                }
            }
        }
        return int(hidden.size());
    }

    // Held by reference: the view owns the levels and the XML, and is not copied.
    const LevelFileView& _file;
    std::vector<Finding> _findings;
};

}  // namespace

std::vector<Finding> lint(const LevelFileView& file) { return Linter(file).run(); }

// Turns a finding into one line of text. Level 7 of a file gives "path: level 7 (index 6): message
// [rule]", where the index is the position in the file counted from 0; a warning has "warning: "
// before its message, and a finding for level 0 leaves the level out.
std::string describe(const LevelFileView& file, const Finding& f) {
    std::string where = file.path + ": ";
    // The loader's message already names the file, so the path is not put in front again.
    if (f.rule == "load") return f.message;
    if (f.level > 0) where += "level " + std::to_string(f.level) + " (index " + std::to_string(f.level - 1) + "): ";
    return where + (f.error ? "" : "warning: ") + f.message + " [" + f.rule + "]";
}

}  // namespace levels

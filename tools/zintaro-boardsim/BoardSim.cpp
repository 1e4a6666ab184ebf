/*
 * Runs the game's own board from the command line and reports what happens on it. Arguments become
 * Options; buildLevel loads a level and lets the board create itself from it, tick advances the
 * logic in fixed steps, and listeners collect what the grid and board announce in one event list
 * stamped with the tick. Reports are built first as Value trees and turned into text by separate
 * print functions. A level has to be built before dumpReport is called, whereas the fall demo sets
 * up a simulation of its own. The score and the effects manager live in the DataAccessor
 * singleton, so simulations in one process share them.
 */
#include "BoardSim.h"

#include <iomanip>
#include <sstream>

#include "Player.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/grid/BaseCellEnviroment.h"
#include "zintaro/gameplay/board/grid/GridEvent.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/DivisibleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/board/tiles/states/MovingState.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/utils/GameRandom.h"

namespace boardsim {

using platform::data::Dict;
using platform::data::List;
using platform::data::Value;
namespace board = zintaro::gameplay::board;
namespace tiles = zintaro::gameplay::board::tiles;

namespace {
// The levels (from 0) whose tutorial has instructions, as " 0, 1, ...".
std::string tutorialLevels() {
    // The list counts levels from 1 while --level counts from 0, hence the minus one: entries 1
    // and 2 would give " 0, 1".
    std::string out;
    for (int number : zintaro::gameplay::board::fue::FueController::LEVELS_WITH_INSTRUCTIONS)
        out += (out.empty() ? " " : ", ") + std::to_string(number - 1);
    return out;
}
}  // namespace

std::string usage() {
    return "usage: zintaro-boardsim --levels FILE --level N [--seed S] [--json] --dump\n"
           "       zintaro-boardsim --levels FILE --level N [--seed S] [--json] [--trace] [--tutorial|--no-tutorial] [--tap C,R]... [--autoplay [--strategy largest|first|random|goal]]\n"
           "       zintaro-boardsim [--json] --fall-demo\n"
           "  --dump       print the built board: every cell, then the creation events in order\n"
           "  --fall-demo  print the one-cell fall of a tile (56-pixel cells) tick by tick\n"
           "  --tap C,R    tap the cell (column, row) once the board is at rest; repeatable\n"
           "  --autoplay   play the level to its end, tapping by the strategy (default largest)\n"
           "  --trace      print per tick the hits, removals, falls, spawns, score, moves, meters and passes\n"
           "  --tutorial   play under the tutorial's rules, as the game does (the default on the levels whose\n"
           "               tutorial has instructions:" + tutorialLevels() + "); --no-tutorial plays without them\n"
           "  --json       print one JSON document instead of text\n"
           "  --seed S     seed of the rule random stream (default 0)\n";
}

// Returns nothing and fills error at the first bad argument. Options may come in any order, and a
// later value replaces an earlier one, except for --tap, which adds up.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    auto needValue = [&](size_t& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Moving i on here makes the main loop skip the value. Whatever follows is taken as the
        // value, even if it looks like an option.
        return args[++i];
    };
    auto number = [&](const std::string& text, const std::string& name, long long& out) {
        try {
            size_t used = 0;
            out = std::stoll(text, &used);
            // stoll stops quietly at the first character it can't use, so "12x" would read as 12.
            // Comparing the used length turns that into the same error as text without digits or a
            // number out of range.
            if (used != text.size()) throw std::invalid_argument(text);
            return true;
        } catch (const std::exception&) {
            error = name + " takes a whole number, not \"" + text + "\"";
            return false;
        }
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--levels") {
            auto v = needValue(i, a);
            if (!v) return std::nullopt;
            o.levelsFile = *v;
        } else if (a == "--level" || a == "--seed") {
            auto v = needValue(i, a);
            long long n = 0;
            if (!v || !number(*v, a, n)) return std::nullopt;
            if (n < 0) {
                error = a + " must not be negative";
                return std::nullopt;
            }
            if (a == "--level") o.level = int(n);
            else o.seed = (unsigned long long)n;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--dump") {
            o.command = Options::Command::Dump;
        } else if (a == "--fall-demo") {
            o.command = Options::Command::FallDemo;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--tutorial" || a == "--no-tutorial") {
            o.tutorial = a == "--tutorial";
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--strategy") {
            auto v = needValue(i, a);
            if (!v) return std::nullopt;
            // Checked now so that a misspelt strategy is refused before any level is loaded.
            if (!Player::strategyNamed(*v)) {
                error = "--strategy takes largest, first, random or goal, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.strategy = *v;
        } else if (a == "--tap") {
            auto v = needValue(i, a);
            if (!v) return std::nullopt;
            // "3,4" gives column 3 and row 4. The message of number() is kept when one part is no
            // number; a missing comma or a negative part gets the general message below.
            const auto comma = v->find(',');
            long long c = 0, r = 0;
            if (comma == std::string::npos || !number(v->substr(0, comma), a, c) || !number(v->substr(comma + 1), a, r) ||
                c < 0 || r < 0) {
                if (error.empty() || comma == std::string::npos) error = "--tap takes COL,ROW with whole numbers >= 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.taps.push_back({int(c), int(r)});
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // --autoplay, --tap and --trace imply playing, but only if no command was named: --dump with
    // --trace still dumps.
    if (o.command == Options::Command::None && (o.autoplay || !o.taps.empty() || o.trace)) o.command = Options::Command::Play;
    if (o.command == Options::Command::None) {
        error = "no command given (--dump, --fall-demo, --tap, --trace or --autoplay)";
        return std::nullopt;
    }
    // The fall demo is the one command that does without a level file.
    if ((o.command == Options::Command::Dump || o.command == Options::Command::Play) && o.levelsFile.empty()) {
        error = "this command needs --levels FILE";
        return std::nullopt;
    }
    return o;
}

// Shows nothing and only answers how long the flight takes, using the board's current tile size.
// _board points to a pointer that may be null, in which case the diameter is 0.
int32_t PartyFlights::createPartyBombEffect(double x, double y, int32_t col, int32_t row) {
    const double diameter = *_board ? (*_board)->grid().properties().tileDiameter : 0;
    return zintaro::gameplay::view::effects::EffectsManager::partyBombFlightTime(x, y, diameter, col, row);
}

BoardSim::BoardSim() {
    // The registry gets its bus before the board is added to it.
    _registry.initilize(&_bus);
    _board = std::make_unique<board::Board>(&_fsm, &_bus, nullptr);
    _boardRef = _board.get();
    _registry.addObject(_board.get());
    // The accessor is given a reference to a member of this object, so the destructor has to take
    // it out again.
    zintaro::game::settings::DataAccessor::instance().setEffectsManager(
        Value::ref<zintaro::gameplay::core::IEffectsManager>(&_flights));
}

BoardSim::~BoardSim() {
    auto& data = zintaro::game::settings::DataAccessor::instance();
    // Clears the entry only if it is still ours. A simulation created later has put its own
    // flights there, and destroying the older one must not remove them.
    if (data.effectsManager().as<zintaro::gameplay::core::IEffectsManager>() == &_flights) data.setEffectsManager({});
    // The registry was given a bare pointer, so the board leaves it before being disposed and
    // freed.
    _registry.removeObject(_board.get());
    _board->dispose();
    _board.reset();
    _registry.dispose();
}

void BoardSim::record(const std::string& type, Value data) {
    // tick() raises the counter before it runs the logic, so events raised during a step carry
    // that step's number.
    _events.push_back(Value::map({{"tick", _tick}, {"type", type}, {"data", std::move(data)}}));
}

// Records where things are added to or removed from the grid. Each listener casts the event's data
// to the type it expects and records nothing if the cast gives null.
void BoardSim::watchGrid() {
    // Captured by copy in the listeners, since they outlive this call.
    auto cellOf = [](int col, int row) { return Value::map({{"col", col}, {"row", row}}); };
    auto& grid = _board->grid();
    grid.addEventListener(board::grid::GridEvent::ADDED_TILE, [this, cellOf](platform::events::Event& e) {
        if (auto* t = e.data().as<tiles::Tile>()) record(e.type(), cellOf(t->col(), t->row()));
    });
    grid.addEventListener(board::grid::GridEvent::REMOVED_TILE, [this, cellOf](platform::events::Event& e) {
        if (auto* t = e.data().as<tiles::Tile>()) record(e.type(), cellOf(t->col(), t->row()));
    });
    grid.addEventListener(board::grid::GridEvent::ADDED_HANG_TILE, [this, cellOf](platform::events::Event& e) {
        if (auto* h = e.data().as<tiles::BaseHangTile>()) record(e.type(), cellOf(h->col(), h->row()));
    });
    grid.addEventListener(board::grid::GridEvent::ADDED_CELL_ENVIROMENT, [this, cellOf](platform::events::Event& e) {
        if (auto* v = e.data().as<board::grid::BaseCellEnviroment>()) record(e.type(), cellOf(v->col(), v->row()));
    });
    // These two have no cell, so they are recorded with empty data, and printDump then leaves out
    // the coordinates.
    for (auto type : {board::events::GameEvent::LEVEL_CREATED, board::events::GameEvent::SHOW_GOAL}) {
        _board->addEventListener(type, [this](platform::events::Event& e) { record(e.type(), {}); });
    }
}

// Every check comes before the first change, so on false the board, the score and any earlier
// level are as they were.
bool BoardSim::buildLevel(const std::string& file, int index, std::string& error) {
    auto result = zintaro::game::settings::levels::LevelFile::load(file);
    if (!result.ok()) {
        error = result.error;
        return false;
    }
    // Levels count from 0: a file with three levels accepts 0 to 2.
    if (index < 0 || index >= int(result.levels.size())) {
        error = file + ": level " + std::to_string(index) + " does not exist (the file holds " +
                std::to_string(result.levels.size()) + " levels)";
        return false;
    }
    // Kept in the member because createLevel receives a plain pointer and dumpReport reads the
    // level again later.
    _levels = std::move(result.levels);
    _levelIndex = index;
    // The level's score starts at 0, as the level select leaves it.
    zintaro::game::settings::DataAccessor::instance().scoreAggregator().reset();
    // The listeners must be in place before createLevel, or the creation events would be missing
    // from the list.
    watchGrid();
    _board->createLevel(_levels[size_t(index)].get());
    return true;
}

// Works on a copy held as the only entry of _levels, so the caller's level need not outlive the
// call. There is no index to check and nothing to report as an error.
void BoardSim::buildLevel(const zintaro::game::settings::levels::LevelParams& level) {
    _levels.clear();
    _levels.push_back(std::make_unique<zintaro::game::settings::levels::LevelParams>(level));
    _levelIndex = 0;
    zintaro::game::settings::DataAccessor::instance().scoreAggregator().reset();
    watchGrid();
    _board->createLevel(_levels[0].get());
}

void BoardSim::tick() {
    ++_tick;
    _registry.updateLogic(33);
    // renderState follows the logic for each tile even though nothing is drawn; fallDemoReport
    // repeats the same pair of steps for its single tile.
    for (const auto& t : _board->grid().tiles()) t->renderState(nullptr, 1);
}

namespace {
// The first match wins, so the order matters. An environment hides a tile in the same cell, a
// black hole is named before its flags are looked at, and a divisible tile that is also
// destructible counts as a wall.
std::string kindOf(const board::grid::GridCell& cell) {
    if (cell.enviroment()) return "iceSeed";
    const tiles::Tile* t = cell.tile;
    if (!t) return cell.isPlayableSpace ? "empty" : "hole";
    const auto& p = t->properties();
    if (dynamic_cast<const tiles::BlackHoleTile*>(t)) return "blackHole";
    if (p.isMagicGem) return "gem";
    if (p.isBaddie) return "mask";
    if (p.isDestructible) return "wall";
    if (dynamic_cast<const tiles::DivisibleTile*>(t)) return "divisible";
    return "tile";
}

// The keys describing a tile exist only where the cell has one, so an empty cell reports just its
// place, kind and playable flag.
Value cellReport(const board::grid::GridCell& cell, const zintaro::game::settings::levels::LevelParams& level) {
    Dict d;
    d.set("col", cell.col());
    d.set("row", cell.row());
    d.set("kind", kindOf(cell));
    d.set("playable", cell.isPlayableSpace);
    if (const tiles::Tile* t = cell.tile) {
        const auto& p = t->properties();
        d.set("colorSlot", p.colorID);
        // A negative slot means no colour, and the level is not asked for a name.
        if (p.colorID >= 0) d.set("displayColor", std::string(level.colorsData().getColorName(p.colorID)));
        d.set("strength", p.strength);
        d.set("size", p.size);
        d.set("vertical", p.isVertical);
        d.set("movable", p.isMovable());
        d.set("caged", p.isCaged);
        d.set("iced", p.isIced);
        if (auto* hole = dynamic_cast<const tiles::BlackHoleTile*>(t)) d.set("blackHoleState", hole->currentState());
    }
    // The cast gives null both for a cell with nothing hanging in it and for another kind of
    // hanging tile; the key is then left out.
    if (auto* glass = dynamic_cast<const tiles::GlassSpace*>(cell.hangTile)) d.set("glass", glass->strength());
    return Value(std::move(d));
}

// Two-to-four characters per cell for the text dump.
std::string cellCode(const Value& c) {
    // Builds the code from the kind and then the marks in a fixed order. A movable, caged,
    // vertical two-cell tile of slot 3 with glass of strength 1 becomes "3@|s1".
    const std::string kind = c["kind"].str();
    std::string s;
    if (kind == "hole") s = "#";
    else if (kind == "empty") s = "_";
    else if (kind == "iceSeed") s = "I";
    else if (kind == "wall") s = "x" + std::to_string(c["strength"].asInt());
    else if (kind == "mask") s = "b" + std::to_string(c["strength"].asInt());
    else if (kind == "gem") s = "g" + std::to_string(c["strength"].asInt());
    else if (kind == "blackHole") s = "h" + std::to_string(c["strength"].asInt()) + ":" + std::to_string(c["blackHoleState"].asInt());
    else s = (kind == "divisible" ? "v" : "") + std::to_string(c["colorSlot"].asInt());
    if (c["caged"].isTrue()) s += "@";
    if (c["iced"].isTrue()) s += "i";
    if (c["size"].asInt() == 2) s += c["vertical"].isTrue() ? "|" : "=";
    // An iced tile shows only its i, even when it can't move. Other kinds, such as walls, never
    // get the a.
    if (kind == "tile" && !c["movable"].isTrue() && !c["iced"].isTrue()) s += "a";
    if (c.has("glass") && c["glass"].asInt() > 0) s += "s" + std::to_string(c["glass"].asInt());
    return s;
}
}  // namespace

// Needs a built level, since it indexes _levels directly. The const_cast is there to reach grid()
// from a const method; the grid is only read.
Value BoardSim::dumpReport() const {
    const auto& grid = const_cast<board::Board&>(*_board).grid();
    const auto& level = *_levels[size_t(_levelIndex)];
    List rows;
    for (int r = 0; r < grid.properties().rows; ++r) {
        List row;
        // The report is indexed by row and then column, while getGridSpaceAt takes the column
        // first.
        for (int c = 0; c < grid.properties().cols; ++c) row.push_back(cellReport(*grid.getGridSpaceAt(c, r), level));
        rows.push_back(Value(std::move(row)));
    }
    List display;
    for (int id : level.colorsData().viewColorIDs()) display.push_back(id);
    Dict d;
    d.set("level", _levelIndex);
    d.set("key", level.currentLevelKey());
    d.set("cols", grid.properties().cols);
    d.set("rows", grid.properties().rows);
    d.set("tileDiameter", grid.properties().tileDiameter);
    d.set("movesAllowed", level.movesData().movesAllowed());
    d.set("displayColors", Value(std::move(display)));
    d.set("cells", Value(std::move(rows)));
    // A copy of the list, so the report stays as it is when the simulation goes on.
    d.set("events", Value(_events));
    return Value(std::move(d));
}

// The local simulation supplies the bus, the state machine and the registry. No level is built,
// and the tile never joins the board's grid.
Value BoardSim::fallDemoReport() {
    BoardSim sim;
    // A tile of a 56-pixel grid falling from rest one cell down, into row 1.
    auto tile = std::make_shared<tiles::Tile>();
    tile->setEventBus(&sim._bus);
    tile->factoryRealization = &sim._fsm;
    tile->properties().colorID = 0;
    tile->properties().setIsMovable(true);
    // Row 1 of 56-pixel cells lies at y 56, the targetY reported at the end. Setting y to 0
    // afterwards lifts the tile one cell above its place.
    tile->initialize(0, 1, 56);
    tile->setY(0);
    for (auto type : {tiles::TileEvent::VERTICAL_BOUNCE, tiles::TileEvent::FINISH_ANIMATING}) {
        tile->addEventListener(type, [&sim](platform::events::Event& e) {
            // Only some events carry a speed; for the rest the data stays empty and printFallDemo
            // prints the type alone.
            Value data = e.data().has("yVel") ? Value::map({{"yVel", e.data()["yVel"]}}) : Value();
            sim.record(e.type(), data);
        });
    }
    tile->moveVerticallyStart(0, 0);
    List ticks;
    auto* state = tile->movingState();
    for (int t = 1; t <= 16; ++t) {
        // The counter is set by hand because sim.tick() calls renderState only on tiles of the
        // grid, and this one isn't there.
        sim._tick = t;
        sim._registry.updateLogic(33);
        tile->renderState(nullptr, 1);
        ticks.push_back(Value::map({{"tick", t},
                                    {"y", tile->y()},
                                    {"yVel", state->yVel()},
                                    {"yVelAcceleration", state->yVelAcceleration()},
                                    {"isInMovingState", tile->isInMovingState()},
                                    {"movingVertically", state->isMovingVertically()}}));
    }
    // Copied before dispose, so nothing raised while the tile is taken down can enter the report.
    List events = sim._events;
    tile->dispose();
    return Value::map({{"cellSize", 56}, {"targetY", 56}, {"ticks", Value(std::move(ticks))}, {"events", Value(std::move(events))}});
}

// Expects the layout made by dumpReport and works from the report alone, without touching the
// board.
void printDump(const Value& report, std::ostream& out) {
    out << "level " << report["level"].asInt() << " (key " << report["key"].str() << "): " << report["cols"].asInt() << " x "
        << report["rows"].asInt() << " cells of " << report["tileDiameter"].asNumber() << " px, moves "
        << report["movesAllowed"].asInt() << "\n";
    out << "display colours of slots 0..4:";
    for (const Value& id : report["displayColors"].asList()) out << " " << id.asInt();
    out << "\n";
    for (const Value& row : report["cells"].asList()) {
        std::string line;
        for (const Value& cell : row.asList()) {
            std::string code = cellCode(cell);
            // Pads each code to six characters so the columns line up: "x2" gets four spaces. A
            // code of six or more still gets one, which keeps neighbours apart at the cost of
            // shifting the rest of the row.
            line += code + std::string(code.size() < 6 ? 6 - code.size() : 1, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
    out << "legend: digit colour slot, _ empty, # hole, I ice seed, xN wall, bN mask, gN gem, hN:S black hole (state S),\n"
           "        v divisible, @ caged, i iced, = | two-cell tile, a immovable, sN glass\n";
    out << "events:\n";
    for (const Value& e : report["events"].asList()) {
        out << "  " << e["tick"].asInt() << " " << e["type"].str();
        // Level-wide events have no col and are printed without coordinates.
        if (e["data"].has("col")) out << " (" << e["data"]["col"].asInt() << ", " << e["data"]["row"].asInt() << ")";
        out << "\n";
    }
}

void printFallDemo(const Value& report, std::ostream& out) {
    out << "one-cell fall, " << report["cellSize"].asInt() << "-pixel cells, target y " << report["targetY"].asInt() << "\n";
    out << "tick  y          yVel       yVelAcc    moving\n";
    for (const Value& t : report["ticks"].asList()) {
        // Each line is formatted in its own stream, so the alignment and precision set here don't
        // stick to the caller's stream. Within the line both persist, while setw has to be
        // repeated for each column.
        std::ostringstream line;
        // The last column tests the moving state first: a tile that has left it but still moves
        // vertically is shown as bouncing, and one that does neither as at rest.
        line << std::left << std::setw(6) << t["tick"].asInt() << std::setw(11) << std::setprecision(6) << t["y"].asNumber()
             << std::setw(11) << t["yVel"].asNumber() << std::setw(11) << t["yVelAcceleration"].asNumber()
             << (t["isInMovingState"].isTrue() ? "falling" : t["movingVertically"].isTrue() ? "bouncing" : "at rest");
        out << line.str() << "\n";
    }
    out << "events:\n";
    for (const Value& e : report["events"].asList()) {
        out << "  " << e["tick"].asInt() << " " << e["type"].str();
        if (e["data"].has("yVel")) out << " yVel " << e["data"]["yVel"].asNumber();
        out << "\n";
    }
}

}  // namespace boardsim

/*
 * Plays the game's tutorial inside a simulated game and records whether its instructions find the
 * board they need. TutorialScope installs a factory that wraps the tutorial controller in a
 * TutorialProbe, which counts moves and passes the controller's events on. TutorialHost takes that
 * probe from the board, so the factory has to be in place before the board gets its controller.
 * Events set the current instruction and the pending flags, while closing by tap, asking for the
 * next instruction and ending the level wait until requiredTap() is called. That call then returns
 * the cell the current instruction demands, or nothing when the player may choose.
 */
#include "Tutorial.h"

#include <algorithm>

#include "zintaro-boardsim/BoardSim.h"
#include "zintaro-boardsim/Player.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace levels {

using zintaro::gameplay::board::events::FueEvent;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::core::IFueController;
namespace board = zintaro::gameplay::board;

namespace {
// Instruction ids of the game's tutorial.
constexpr int LEVEL_1 = 1, LEVEL_1_POWERUP = 7, LEVEL_1_POWERUP_FILLED = 9, LEVEL_6_USE_POWERUP = 12, LEVEL_7_WAIT_FILL = 14;

// How each instruction closes and what it lifts above the scrim.
struct Instruction {
    // Closed by the host itself in requiredTap(); no cell is tapped on the board for it.
    bool tapCloses;
    bool moveCloses;
    enum class Lift { None, GroupAt33, GroupAt00, EdgePowerups } lift;
    // Closing this one ends the level instead of asking for another instruction.
    bool nextLevelOnClose;
};

// Ids without a case close on a tap or a move and lift nothing, so they never force a tap.
Instruction instruction(int id) {
    using L = Instruction::Lift;
    switch (id) {
        case LEVEL_1: return {false, true, L::GroupAt33, false};
        case LEVEL_1_POWERUP: return {false, true, L::GroupAt00, false};
        case LEVEL_1_POWERUP_FILLED: return {true, true, L::None, true};
        case LEVEL_6_USE_POWERUP: return {false, true, L::EdgePowerups, false};
        case LEVEL_7_WAIT_FILL: return {true, false, L::None, false};
        default: return {true, true, L::None, false};
    }
}

// A column powerup in the first or last column, or a row powerup in the first or last row.
std::optional<std::pair<int, int>> edgePowerup(board::Board& b) {
    using board::powerups::PowerupType;
    // With 7 columns a Col powerup counts in column 0 or 6. In column 3 it doesn't, even in row 0,
    // unless it has the Row bit too. The first match in tile order is returned.
    const int cols = b.grid().properties().cols, rows = b.grid().properties().rows;
    for (const auto& t : b.grid().tiles()) {
        if (!t->isPowerup() || t->properties().isCaged || !t->properties().isMatchable()) continue;
        const bool col = (t->powerupTypeBit() & PowerupType::Col) && (t->col() == 0 || t->col() == cols - 1);
        const bool row = (t->powerupTypeBit() & PowerupType::Row) && (t->row() == 0 || t->row() == rows - 1);
        if (col || row) return std::make_pair(t->col(), t->row());
    }
    return std::nullopt;
}
}  // namespace

// Level numbers count from 1 and the game's index from 0, so level 6 is set as 5. The index is set
// on the shared DataAccessor before the controller is constructed, and it stays set afterwards.
std::unique_ptr<IFueController> makeTutorialController(int levelNumber) {
    zintaro::game::settings::DataAccessor::instance().setCurrentLevel(levelNumber - 1);
    return std::make_unique<zintaro::gameplay::board::fue::FueController>();
}

// ---- TutorialProbe

TutorialProbe::TutorialProbe(std::unique_ptr<IFueController> inner) : _inner(std::move(inner)) {
    // The probe's address is the listener key, which lets the destructor drop all three listeners
    // with one call.
    const auto key = platform::events::ListenerKey::of(this);
    for (auto type : {FueEvent::SHOW_FUE_INSTRUCTION, FueEvent::CLOSE_CURRENT_INSTRUCTION, FueEvent::MOVE_EXECUTED}) {
        _inner->addEventListener(type, key, [this](platform::events::Event& e) {
            auto* fue = dynamic_cast<FueEvent*>(&e);
            {
        // A new event of the same type is sent from the probe, so listeners need only the probe
        // and not the inner controller. An event that isn't a FueEvent gets instruction id -1.
        FueEvent event(e.type(), false, fue ? fue->instructionId() : -1);
        dispatchEvent(event);
    }
        });
    }
}

TutorialProbe::~TutorialProbe() { _inner->removeListenersOf(this); }

void TutorialProbe::moveExecuted() {
    // Counted before forwarding, so a listener that runs inside the inner call already sees this
    // move.
    ++_movesExecuted;
    _inner->moveExecuted();
}

void TutorialProbe::moveEnded() {
    ++_movesEnded;
    _inner->moveEnded();
    // Called after the inner controller has handled the move's end, with the count including this
    // move.
    if (onMoveEnded) onMoveEnded(_movesEnded);
}

void TutorialProbe::powerupBarFilled() {
    ++_barsFilled;
    // Kept from the first fill only; a negative value means no fill yet. It must be set before the
    // inner call, because an instruction shown from there makes onShow() read it.
    if (_movesAtFirstFill < 0) _movesAtFirstFill = _movesExecuted;
    _inner->powerupBarFilled();
}

// ---- TutorialScope

TutorialScope::TutorialScope(int levelNumber) {
    IFueController::setFactory([levelNumber] { return std::make_unique<TutorialProbe>(makeTutorialController(levelNumber)); });
}

// Resets the factory to null rather than to an earlier one, so scopes must not be nested.
TutorialScope::~TutorialScope() { IFueController::setFactory(nullptr); }

// ---- TutorialHost

TutorialHost::TutorialHost(boardsim::BoardSim& sim, boardsim::Player& player, int levelNumber)
    : _sim(sim), _player(player), _level(levelNumber) {
    // Null when the board's controller isn't a probe. The host then stays passive: levelStarted()
    // does nothing and requiredTap() returns nothing.
    _probe = dynamic_cast<TutorialProbe*>(sim.board().fueController());
    if (!_probe) return;
    const auto key = platform::events::ListenerKey::of(this);
    _probe->addEventListener(FueEvent::SHOW_FUE_INSTRUCTION, key, [this](platform::events::Event& e) {
        onShow(int(e.data().asInt(-1)));
    });
    // The controller's close request (level 7): the instruction goes and the next is asked for.
    _probe->addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, key, [this](platform::events::Event&) {
        // Only noted here; requiredTap() does the closing, so the controller isn't called again
        // from inside its own event.
        if (_current != -1) _closePending = true;
    });
    // An executed move closes the instruction that closes on a move.
    _probe->addEventListener(FueEvent::MOVE_EXECUTED, key, [this](platform::events::Event&) {
        if (_current != -1 && instruction(_current).moveCloses) closeCurrent();
    });
    if (_level == 6) {
        // Instruction 11 comes at the first move end from the 9th on with 4
        // masks or more left and a powerup on an edge that reaches the far
        // masks; once fewer masks are left it never comes.
        _probe->onMoveEnded = [this](int ended) {
            // Move ends 1 to 8 are ignored. If end 9 finds 5 masks but no edge powerup, nothing is
            // decided and end 10 looks again.
            if (ended < 9 || _level6Decided) return;
            auto& b = _sim.board();
            if (b.boardStats().numBaddies() < 4) {
                _level6Decided = true;
            } else if (edgePowerup(b)) {
                _checks.ninthMove = true;
                _level6Decided = true;
            }
        };
    }
}

TutorialHost::~TutorialHost() {
    if (_probe) {
        // The listeners and the callback capture this host, so they go before it does. The host
        // holds a bare pointer to the probe, so the board must outlive the host.
        _probe->removeListenersOf(this);
        _probe->onMoveEnded = nullptr;
    }
}

// Tiles carry a slot, not a display colour: with the mapping {4, 2, 5} yellow is slot 1. Returns
// -1 without level data or when the level has no yellow.
int TutorialHost::yellowSlot() const {
    const auto* level = _sim.board().levelData();
    if (!level) return -1;
    const auto& mapping = level->colorsData().viewColorIDs();
    for (size_t s = 0; s < mapping.size(); ++s) {
        if (mapping[s] == 2) return int(s);  // display colour 2 is yellow
    }
    return -1;
}

bool TutorialHost::inYellowGroup(int col, int row) {
    auto& b = _sim.board();
    board::tiles::Tile* t = b.grid().getTileAt(col, row);
    // The test for a negative slot matters: without yellow in the level, a tile whose colorID is
    // -1 would otherwise count as yellow.
    if (!t || t->properties().colorID != yellowSlot() || yellowSlot() < 0) return false;
    const auto& g = b.matchRecognizer().groupFinder().getMatchableGroupForCell(&b.grid(), b.grid().getGridSpaceAt(col, row));
    return g.size() >= 2;
}

void TutorialHost::levelStarted() {
    if (!_probe) return;
    if (_level == 1) {
        // The checks are set before the probe hears of the start, since an instruction shown
        // during that call may already write to them.
        _checks.firstGroup = inYellowGroup(3, 3);
        _checks.secondGroup = false;
        _checks.meterAfterTwoMoves = false;
        _checks.endedByTutorial = false;
    }
    if (_level == 6) _checks.ninthMove = false;
    _probe->levelStarted();
}

void TutorialHost::onShow(int id) {
    _checks.shown.push_back(id);
    _current = id;
    if (id == LEVEL_1_POWERUP) _checks.secondGroup = inYellowGroup(0, 0);
    // Moves executed up to the first fill: a fill during the first move gives 1 and fails the
    // check, one during the second gives 2 and passes.
    if (id == LEVEL_1_POWERUP_FILLED) _checks.meterAfterTwoMoves = _probe->movesAtFirstFill() >= 2;
    // A tap closes it once the board is at rest again (the instruction shows inside the move's end).
    if (instruction(id).tapCloses) _closePending = true;
}

void TutorialHost::closeCurrent() {
    if (_current == -1) return;
    const bool next = instruction(_current).nextLevelOnClose;
    // Cleared without asking for a successor; requiredTap() does that for pending closes, while a
    // close by a move leaves it to the controller.
    _current = -1;
    if (next) _nextLevelPending = true;
}

std::optional<std::pair<int, int>> TutorialHost::liftedGroupCell(int col, int row, bool yellowOnly) {
    auto& b = _sim.board();
    board::tiles::Tile* t = b.grid().getTileAt(col, row);
    if (!t || !t->properties().isMatchable()) return std::nullopt;
    if (yellowOnly && !inYellowGroup(col, row)) return std::nullopt;
    const auto& g = b.matchRecognizer().groupFinder().getMatchableGroupForCell(&b.grid(), b.grid().getGridSpaceAt(col, row));
    if (g.size() < 2) return std::nullopt;
    // The cell returned may differ from the one asked about: if that tile is caged, the first
    // uncaged member of its group stands in. A group with every tile caged gives nothing.
    for (auto* tile : g) {
        if (!tile->properties().isCaged) return std::make_pair(tile->col(), tile->row());
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> TutorialHost::requiredTap() {
    if (!_probe) return std::nullopt;
    // Close what a tap closes; each close asks for the next instruction at once.
    for (int guard = 0; _closePending && guard < 16; ++guard) {
        _closePending = false;
        closeCurrent();
        // Leaves before levelStarted(), as a level about to end needs no further instruction.
        if (_nextLevelPending) break;
        _probe->levelStarted();
    }
    // _ended keeps LEVEL_COMPLETED from being sent a second time when requiredTap() is called
    // again.
    if (_nextLevelPending && !_ended) {
        // The tutorial view's next-level step: the level ends without a winning reason.
        _ended = true;
        if (_level == 1) _checks.endedByTutorial = true;
        _sim.bus().dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
        return std::nullopt;
    }
    if (_current == -1) return std::nullopt;
    switch (instruction(_current).lift) {
        case Instruction::Lift::GroupAt33: return liftedGroupCell(3, 3, true);
        case Instruction::Lift::GroupAt00: return liftedGroupCell(0, 0, true);
        case Instruction::Lift::EdgePowerups: return edgePowerup(_sim.board());
        case Instruction::Lift::None: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace levels

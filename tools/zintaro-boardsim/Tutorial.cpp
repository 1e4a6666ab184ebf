#include "Tutorial.h"

#include <algorithm>

#include "BoardSim.h"
#include "Player.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/fue/FueInstructionTable.h"
#include "zintaro/gameplay/view/fue/FueInstructionsId.h"

namespace boardsim {

using platform::data::Value;
using zintaro::gameplay::board::events::FueEvent;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::core::IFueController;
using zintaro::gameplay::view::fue::FueInstructionTable;
using zintaro::gameplay::view::fue::FueStep;
using Id = zintaro::gameplay::view::fue::FueInstructionsId;
namespace board = zintaro::gameplay::board;

namespace {
// An edge powerup the player can tap: the first in the grid's order.
std::optional<std::pair<int, int>> playableEdgePowerup(board::Board& b) {
    for (const auto& t : b.grid().tiles()) {
        if (!t->isPowerup() || t->properties().isCaged || !t->properties().isMatchable()) continue;
        if (zintaro::gameplay::view::board::BoardView::isEdgePowerup(b, *t)) return std::make_pair(t->col(), t->row());
    }
    return std::nullopt;
}
}  // namespace

bool hasTutorial(int levelNumber) { return board::fue::FueController::hasInstructions(levelNumber); }

std::unique_ptr<IFueController> makeTutorialController(int levelNumber) {
    zintaro::game::settings::DataAccessor::instance().setCurrentLevel(levelNumber - 1);
    return std::make_unique<board::fue::FueController>();
}

// ---- TutorialProbe

TutorialProbe::TutorialProbe(std::unique_ptr<IFueController> inner) : _inner(std::move(inner)) {
    const auto key = platform::events::ListenerKey::of(this);
    for (auto type : {FueEvent::SHOW_FUE_INSTRUCTION, FueEvent::CLOSE_CURRENT_INSTRUCTION, FueEvent::MOVE_EXECUTED}) {
        _inner->addEventListener(type, key, [this](platform::events::Event& e) {
            auto* fue = dynamic_cast<FueEvent*>(&e);
            FueEvent event(e.type(), false, fue ? fue->instructionId() : -1);
            dispatchEvent(event);
        });
    }
}

TutorialProbe::~TutorialProbe() { _inner->removeListenersOf(this); }

void TutorialProbe::moveExecuted() {
    ++_movesExecuted;
    _inner->moveExecuted();
}

void TutorialProbe::moveEnded() {
    ++_movesEnded;
    _inner->moveEnded();
}

void TutorialProbe::powerupBarFilled() {
    ++_barsFilled;
    if (_movesAtFirstFill < 0) _movesAtFirstFill = _movesExecuted;
    _inner->powerupBarFilled();
}

// ---- TutorialScope

TutorialScope::TutorialScope(int levelNumber) {
    IFueController::setFactory([levelNumber] { return std::make_unique<TutorialProbe>(makeTutorialController(levelNumber)); });
}

TutorialScope::~TutorialScope() { IFueController::setFactory(nullptr); }

// ---- TutorialHost

TutorialHost::TutorialHost(BoardSim& sim, Player& player, int levelNumber) : _sim(sim), _player(player), _level(levelNumber) {
    _probe = dynamic_cast<TutorialProbe*>(sim.board().fueController());
    if (!_probe) return;
    // The game's controller asks level 6's questions of the board view; here it reads the board.
    if (auto* fue = dynamic_cast<board::fue::FueController*>(_probe->inner())) fue->board = &sim.board();
    _player.setTutorial(this);
    const auto key = platform::events::ListenerKey::of(this);
    _probe->addEventListener(FueEvent::SHOW_FUE_INSTRUCTION, key, [this](platform::events::Event& e) {
        onShow(int(e.data().asInt(-1)));
    });
    // The controller's close request (level 7): the instruction goes and the next is asked for.
    _probe->addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, key, [this](platform::events::Event&) {
        if (_current != -1) closeCurrent("controller");
        _closePending = true;
    });
    // An executed move closes the instruction that closes on a move.
    _probe->addEventListener(FueEvent::MOVE_EXECUTED, key, [this](platform::events::Event&) {
        if (_row && _row->closeOnMove) closeCurrent("move");
    });
}

TutorialHost::~TutorialHost() {
    if (!_probe) return;
    _player.setTutorial(nullptr);
    _probe->removeListenersOf(this);
}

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
    if (!t || t->properties().colorID != yellowSlot() || yellowSlot() < 0) return false;
    const auto& g = b.matchRecognizer().groupFinder().getMatchableGroupForCell(&b.grid(), b.grid().getGridSpaceAt(col, row));
    return g.size() >= 2;
}

void TutorialHost::levelStarted() {
    if (!_probe) return;
    if (_level == 1) {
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
    if (id == Id::FUE_LEVEL_1_POWERUP) _checks.secondGroup = inYellowGroup(0, 0);
    if (id == Id::FUE_LEVEL_1_POWERUP_FILLED) _checks.meterAfterTwoMoves = _probe->movesAtFirstFill() >= 2;
    // The controller calls for an edge powerup from the 9th move end on, with 4 masks or more left.
    if (id == Id::FUE_LEVEL_6_TRY_POWERUP) _checks.ninthMove = true;
    // An instruction still up goes for the one the controller names now.
    closeCurrent("controller");
    _row = FueInstructionTable::row(id);
    if (!_row) return;  // the game shows nothing for an id without a view
    _current = id;
    _player.noteEvent("fue.shown", Value::map({{"id", id}}));
    // What it lifts above its overlay, as the board view's tutorial operations lift it.
    auto& b = _sim.board();
    _lifted.clear();
    int playable = 0;
    bool waitsForLiftedMove = false;
    for (const auto& step : _row->steps) {
        switch (step.kind) {
            case FueStep::LiftGroup: {
                waitsForLiftedMove = true;
                auto* cell = b.grid().getGridSpaceAt(step.col, step.row);
                if (!cell) break;
                const auto group = b.matchRecognizer().groupFinder().getMatchableGroupForCell(&b.grid(), cell);
                if (int(group.size()) < board::utils::BoardHelper::MIN_GROUP_SIZE) break;
                for (auto* t : group) _lifted.emplace_back(t->col(), t->row());
                playable += int(group.size());
                break;
            }
            case FueStep::EdgePowerupsUp:
                waitsForLiftedMove = true;
                for (const auto& t : b.grid().tiles()) {
                    if (!zintaro::gameplay::view::board::BoardView::isEdgePowerup(b, *t)) continue;
                    _lifted.emplace_back(t->col(), t->row());
                    ++playable;
                }
                break;
            case FueStep::MasksUp:
                for (const auto& t : b.grid().tiles())
                    if (t->properties().isBaddie) _lifted.emplace_back(t->col(), t->row());
                break;
            case FueStep::TilesBack: _lifted.clear(); break;
            default: break;
        }
    }
    // One that waits for a move on what it lifted, with nothing playable lifted, closes on a tap instead.
    _tapCloses = _row->tapToClose || (waitsForLiftedMove && _row->closeOnMove && playable == 0);
    // A tap closes it once the board is at rest again (the instruction shows inside the move's end).
    if (_tapCloses) _closePending = true;
}

void TutorialHost::closeCurrent(const char* how) {
    if (_current == -1) return;
    const bool next = _row && _row->nextLevelOnClose;
    _player.noteEvent("fue.closed", Value::map({{"id", _current}, {"how", std::string(how)}}));
    _current = -1;
    _row = nullptr;
    _lifted.clear();
    _tapCloses = false;
    if (next) _nextLevelPending = true;
}

bool TutorialHost::closeForTheNextTap() {
    if (!_probe) return true;
    // Close what a tap closes; each close asks for the next instruction at once.
    for (int guard = 0; _closePending && guard < 16; ++guard) {
        _closePending = false;
        if (_current != -1 && _tapCloses) closeCurrent("tap");
        if (_nextLevelPending) break;
        _probe->levelStarted();
    }
    if (_nextLevelPending && !_ended) {
        // The tutorial view's next-level step: the level ends without a winning reason.
        _ended = true;
        if (_level == 1) _checks.endedByTutorial = true;
        _sim.bus().dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
    }
    return !_ended;
}

std::optional<std::pair<int, int>> TutorialHost::playableCellOfGroupAt(int col, int row) {
    auto& b = _sim.board();
    auto* cell = b.grid().getGridSpaceAt(col, row);
    if (!cell || !cell->tile || !cell->tile->properties().isMatchable()) return std::nullopt;
    const auto& g = b.matchRecognizer().groupFinder().getMatchableGroupForCell(&b.grid(), cell);
    if (int(g.size()) < board::utils::BoardHelper::MIN_GROUP_SIZE) return std::nullopt;
    for (auto* tile : g) {
        if (!tile->properties().isCaged) return std::make_pair(tile->col(), tile->row());
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> TutorialHost::requiredTap() {
    if (!closeForTheNextTap() || _current == -1 || !_row) return std::nullopt;
    for (const auto& step : _row->steps) {
        if (step.kind == FueStep::LiftGroup) {
            if (auto cell = playableCellOfGroupAt(step.col, step.row)) return cell;
        } else if (step.kind == FueStep::EdgePowerupsUp) {
            if (auto cell = playableEdgePowerup(_sim.board())) return cell;
        }
    }
    return std::nullopt;
}

bool TutorialHost::takesTap(int col, int row) {
    if (!closeForTheNextTap()) return false;
    // Without an instruction up nothing lies over the board; with one, its overlay takes every tap but on what it lifted.
    return _current == -1 || std::find(_lifted.begin(), _lifted.end(), std::make_pair(col, row)) != _lifted.end();
}

}  // namespace boardsim

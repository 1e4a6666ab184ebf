/*
 * Drives one level as a player would and collects what happened. Listeners on the board, its parts
 * and the scene bus turn events into flags, counters and notes. tickOnce advances the simulator by
 * one step and then answers the flags, and settle repeats it until the board rests. tap and
 * autoplay build on settle, with choose and goalValue picking the cell when the tutorial names
 * none. The player has to exist before the level is built, and the simulator has to outlive it,
 * because the destructor still reaches into the board and bus.
 */
#include "Player.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "BoardSim.h"
#include "Tutorial.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/GridEvent.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/core/IFueController.h"
#include "zintaro/gameplay/board/powerups/PowerupMixer.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"

namespace boardsim {

using platform::data::List;
using platform::data::Value;
namespace board = zintaro::gameplay::board;
using board::events::GameEvent;
using board::tiles::Tile;

namespace {
// The score is held behind the DataAccessor singleton rather than in the board, so tap measures
// its gain as a difference of two readings.
board::score::ScoreAggregator& aggregator() { return zintaro::game::settings::DataAccessor::instance().scoreAggregator(); }
Value cell(int c, int r) { return Value::map({{"col", c}, {"row", r}}); }
std::string at(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }
// Applies the filter choose uses for powerups, without measuring the blast; autoplay uses it to
// tell a tutorial refusal from a board with nothing to tap.
bool hasPowerupTap(board::Board& b) {
    for (const auto& t : b.grid().tiles()) {
        if (t->isPowerup() && t->properties().isMatchable() && !t->properties().isCaged) return true;
    }
    return false;
}
}  // namespace

// The listeners here mostly set flags and take notes; steps that push the level flow on wait for
// tickOnce, outside the event dispatch. The seed feeds the generator behind the Random strategy.
Player::Player(BoardSim& sim, bool trace, unsigned long long seed) : _sim(sim), _trace(trace), _choice(seed) {
    auto& bus = sim.bus();
    auto& b = sim.board();
    // Made later, it would miss the construction's reshuffles and give-up.
    if (b.levelData()) throw std::logic_error("boardsim: the player must be made before the level is built");
    // One key stands for this object in each registration below, which lets the destructor drop
    // them all by owner.
    const auto key = platform::events::ListenerKey::of(this);
    b.addEventListener(GameEvent::LEVEL_CREATED, key, [this](platform::events::Event&) { _levelCreated = true; });
    bus.addSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED, key, [this](platform::events::Event& e) {
        _titlePending = true;
        record(e.type(), {});
    });
    // The first completion wins: a second one changes neither the reason nor the event list. The
    // tutorial host sends this same event, and then the board may have no reason to give, which
    // leaves _reason empty.
    bus.addSceneEventListener(GameEvent::LEVEL_COMPLETED, key, [this](platform::events::Event& e) {
        if (_finished) return;
        _finished = true;
        _reason = _sim.board().gameoverReason().value_or("");
        record(e.type(), Value::map({{"reason", _reason}}));
        _tickNotes.push_back("level completed: " + _reason);
    });
    // Sets a flag and leaves the level open; completeLevel follows in tickOnce once the
    // simulator's step has returned.
    b.addEventListener(GameEvent::NO_POSSIBLE_MOVES, key, [this](platform::events::Event& e) {
        _noMovesPending = true;
        record(e.type(), {});
        _tickNotes.push_back("no possible moves");
    });
    b.addEventListener(GameEvent::RESHUFFLE_STARTED, key, [this](platform::events::Event& e) {
        record(e.type(), {});
        ++_reshuffles;
        _tickNotes.push_back("reshuffle");
    });
    b.collapseMechanics().addEventListener(board::collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED, key,
                                           [this](platform::events::Event&) {
                                               ++_passes;
                                               _tickNotes.push_back("end-of-move pass");
                                           });
    b.powerupManager().addEventListener(GameEvent::POWERUP_METER_FILLED, key, [this](platform::events::Event& e) {
        record(e.type(), {});
        _tickNotes.push_back("meter filled");
    });
    // Without a trace the grid is not listened to, and _cells stays empty.
    if (!_trace) return;
    b.grid().addEventListener(board::grid::GridEvent::REMOVED_TILE, key, [this](platform::events::Event& e) {
        if (auto* t = e.data().as<Tile>()) _tickNotes.push_back("removed " + at(t->col(), t->row()));
    });
    b.grid().addEventListener(board::grid::GridEvent::ADDED_TILE, key, [this](platform::events::Event& e) {
        if (auto* t = e.data().as<Tile>()) {
            // The construction's tiles are the board, not spawns.
            if (_levelCreated) {
                _tickNotes.push_back("spawn " + at(t->col(), t->row()) + " colour " + std::to_string(t->properties().colorID));
            }
            // Remembers where the tile entered, so that noteTick reports its first move as a fall
            // from this cell. It also overwrites an entry left under the same address by an
            // earlier tile.
            _cells[t] = {t->col(), t->row()};
        }
    });
}

Player::~Player() {
    const auto key = platform::events::ListenerKey::of(this);
    _sim.bus().removeSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED, key);
    _sim.bus().removeSceneEventListener(GameEvent::LEVEL_COMPLETED, key);
    auto& b = _sim.board();
    b.removeListenersOf(this);
    b.collapseMechanics().removeListenersOf(this);
    b.powerupManager().removeListenersOf(this);
    b.grid().removeListenersOf(this);
}

// Events heard while the simulator steps carry the number from before the increment: the first
// step's events get tick 0, while its trace line says tick 1.
void Player::record(const std::string& type, Value data) {
    _events.push_back(Value::map({{"tick", _tick}, {"type", type}, {"data", std::move(data)}}));
}

// The id has to be read before data is moved into the record.
void Player::noteEvent(const std::string& type, Value data) {
    _tickNotes.push_back(type + " " + data["id"].dump());
    record(type, std::move(data));
}

// One simulator step, then the answers a game panel would give, then the trace line. The order
// matters: events raised by those answers still land in this step's notes.
void Player::tickOnce() {
    auto& b = _sim.board();
    std::vector<std::string> hits;
    std::vector<std::pair<Tile*, platform::events::ListenerKey>> watched;
    if (_trace) {
        for (const auto& t : b.grid().tiles()) {
            Tile* tile = t.get();
            if (!tile->isQueuedToTakeDamage()) continue;
            // The handler holds a reference to the local hits list, so it must be gone before this
            // function returns; the key is kept in watched for that.
            auto k = tile->addEventListener(board::tiles::TileEvent::TAKE_DIRECT_DAMAGE, [tile, &hits](platform::events::Event&) {
                hits.push_back("hit " + at(tile->col(), tile->row()));
            });
            watched.push_back({tile, k});
        }
    }
    _sim.tick();
    ++_tick;
    if (_trace) {
        for (auto& [tile, k] : watched) tile->removeEventListener(board::tiles::TileEvent::TAKE_DIRECT_DAMAGE, k);
        // Hits go in front of all other notes, even the tap's, so a line reads damage first and
        // the removals and spawns after it.
        _tickNotes.insert(_tickNotes.begin(), hits.begin(), hits.end());
    }
    // The game panel's roles: the title finishes, the no-moves message closes.
    if (_titlePending) {
        // Cleared before the dispatch, so a title announced again by a handler stays pending for
        // the next tick.
        _titlePending = false;
        _sim.bus().dispatchSceneEventWith(GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED);
    }
    if (_noMovesPending) {
        _noMovesPending = false;
        b.completeLevel();
    }
    noteTick();
}

// Falls are found by comparing each tile's cell with the one remembered in _cells. Without a trace
// the notes are dropped, or they would pile up through the run.
void Player::noteTick() {
    if (!_trace) {
        _tickNotes.clear();
        return;
    }
    auto& b = _sim.board();
    std::vector<std::string> falls;
    int powerups = 0;
    for (const auto& t : b.grid().tiles()) {
        // An unknown tile is entered here as 0,0 and would show as a fall from there; the
        // ADDED_TILE listener prevents that by entering tiles first.
        auto& known = _cells[t.get()];
        const std::pair<int, int> now{t->col(), t->row()};
        if (known != now) {
            falls.push_back("fall " + at(known.first, known.second) + "->" + at(now.first, now.second));
            known = now;
        }
        powerups += t->isPowerup();
    }
    // This is the net rise: with 2 powerups before, one fired and two made in the same tick, the
    // count goes to 3 and the note says 1.
    if (powerups > _powerupsOnBoard) _tickNotes.push_back("powerups made " + std::to_string(powerups - _powerupsOnBoard));
    _powerupsOnBoard = powerups;
    if (_tickNotes.empty() && falls.empty()) return;
    std::ostringstream line;
    line << "tick " << _tick << ":";
    for (const auto& n : _tickNotes) line << " " << n << ";";
    for (const auto& f : falls) line << " " << f << ";";
    line << " score " << aggregator().score() << "; moves left " << b.movesCounter().movesLeft() << "; meters [";
    const auto& counts = b.powerupManager().numTilesOfColorIDCleared();
    for (size_t i = 0; i < counts.size(); ++i) line << (i ? "," : "") << counts[i];
    line << "]; powerups on board " << powerups;
    _traceLines.push_back(line.str());
    _tickNotes.clear();
}

// Ticks at least once, even on a resting board, so that a change just made can take effect before
// rest is judged. Rest is tested before each tick, so a limit of 1 ticks once and returns false.
bool Player::settle(int limit) {
    auto& b = _sim.board();
    for (int i = 0; i < limit; ++i) {
        // A completed game still counts as busy until LEVEL_COMPLETED has been heard, so callers
        // find _finished already set.
        const bool busy = !b.isMoveOver() || _titlePending || _noMovesPending ||
                          (b.isGameCompleted() && !_finished);
        if (!busy && i > 0) {
            if (onSettled) onSettled();
            return true;
        }
        tickOnce();
    }
    return false;
}

// Gives the blast size of a matchable powerup and 0 for everything else, ordinary tiles included;
// tap measures their group itself.
int Player::usableSize(Tile* t) {
    if (!t || !t->properties().isMatchable()) return 0;
    if (t->isPowerup()) {
        board::powerups::PowerupMixer mixer;
        return int(mixer.getPowerupAffectedGroup(&_sim.board().grid(), _sim.board().grid().getGridSpaceAt(t->col(), t->row()))
                       ->tilesResult.size());
    }
    return 0;
}

std::optional<Player::Strategy> Player::strategyNamed(const std::string& name) {
    if (name == "largest") return Strategy::Largest;
    if (name == "first") return Strategy::First;
    if (name == "random") return Strategy::Random;
    if (name == "goal") return Strategy::Goal;
    return std::nullopt;
}

// Scores a tap in steps of 10 for each subgoal hit, plus 2 for each iced tile struck. A firedBits
// of 0 means an ordinary group. Without a level or goal all candidates score 0, and size decides.
double Player::goalValue(const std::vector<Tile*>& hit, uint32_t firedBits) {
    auto& b = _sim.board();
    if (!b.levelData() || !b.goal()) return 0;
    const auto& goal = b.levelData()->goalData();
    const auto& stats = b.boardStats();
    auto& grid = b.grid();
    const bool byPowerup = firedBits != 0;
    double value = 0;
    // Obstacles take one hit per move, however many tiles pass one on.
    std::vector<const Tile*> struck;
    // Credits one obstacle, at most once per call. An iced baddie is worth 10 + 2 = 12 when
    // baddies are the only subgoal.
    auto strike = [&](const Tile* t) {
        if (std::find(struck.begin(), struck.end(), t) != struck.end()) return;
        struck.push_back(t);
        const auto& p = t->properties();
        if (p.isBaddie && goal.doClearBaddies()) value += 10;
        if (p.isMagicGem && byPowerup && goal.doClearMagicGems()) value += 10;
        const bool hole = dynamic_cast<const board::tiles::BlackHoleTile*>(t) != nullptr;
        // Black holes are left out of the immovable count, and a gem counts only when a powerup
        // hits it.
        const bool immovable = !p.isMovable() && !hole && (!p.isMagicGem || byPowerup);
        if (immovable && goal.doClearImmovableTiles()) value += 10;
        // Lianas take the board over: worth breaking whatever the goal.
        if (p.isIced) value += 2;
    };
    for (Tile* t : hit) {
        const auto& p = t->properties();
        if (p.isCaged) {
            if (goal.doClearCages()) value += 10;
            continue;  // a freed tile passes no hit on
        }
        // A blast strikes the tiles it covers, while a plain group strikes only its unmatchable
        // ones. Striking the same tile again below adds nothing.
        if (byPowerup || !p.isMatchable()) strike(t);
        if (!p.isMatchable()) continue;
        if (!p.isMovable() && goal.doClearImmovableTiles()) strike(t);
        if (goal.doClearGlass()) {
            if (auto* cell = grid.getGridSpaceAt(t->col(), t->row());
                cell && cell->hangTile && stats.numGlass() > 0) {
                if (auto* glass = dynamic_cast<board::tiles::GlassSpace*>(cell->hangTile); glass && glass->strength() > 0) value += 10;
            }
        }
        // Only matchable, uncaged tiles get here and pass the hit on to the four side neighbours,
        // not the diagonal ones.
        for (auto [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const Tile* n = grid.getTileAt(t->col() + dc, t->row() + dr);
            if (!n) continue;
            const auto& np = n->properties();
            if ((np.isDestructible && (!np.isMagicGem || byPowerup)) || np.isIced) strike(n);
        }
    }
    // Required combinations: fire what counts, keep the other powerups meanwhile.
    if (byPowerup) {
        // A requirement counts only if all its bits were fired: for bits 6, firing 6 counts, but
        // firing 2 gives 2 & 6 = 2 and does not.
        bool outstanding = false;
        bool counts = false;
        for (const auto& req : goal.powerupsRequired()) {
            if (stats.getCountPowerupsUsedBy(uint32_t(req.bit)) >= int32_t(req.count)) continue;
            outstanding = true;
            if ((firedBits & uint32_t(req.bit)) == uint32_t(req.bit)) counts = true;
        }
        // The weights outrank small gains: a blast worth 20 rises to 120 if it counts, and falls
        // to -30 if another combination is still due, below a group worth 0.
        if (counts) value += 100;
        else if (outstanding) value -= 50;
        // A powerup that does nothing for a goal without a score is kept: its
        // meter stays full and its colour keeps coming as powerups.
        else if (value <= 0 && goal.scoreRequired() == 0) value = -1;
    }
    return value;
}

// Lists one cell per tappable group and one per usable powerup, then picks by strategy. It taps
// nothing itself.
std::optional<std::pair<int, int>> Player::choose(Strategy strategy) {
    auto& b = _sim.board();
    struct Candidate {
        int col, row, size;
        double value;
    };
    std::vector<Candidate> list;
    const auto found = b.matchRecognizer().groupFinder().getAllMatchableTileGroups(&b.grid());
    for (const auto& g : *found.tileGroups) {
        if (int(g.size()) < board::utils::BoardHelper::MIN_GROUP_SIZE) continue;
        // A caged tile tapped alone only wiggles: tap a free one of the group.
        for (Tile* t : g) {
            // Powerups are skipped here because the loop below lists them with their blast. A
            // group with no free ordinary tile adds no candidate.
            if (!t->properties().isCaged && !t->isPowerup()) {
                list.push_back({t->col(), t->row(), int(g.size()), strategy == Strategy::Goal ? goalValue(g, 0) : 0.0});
                break;
            }
        }
    }
    // The tutorial may refuse powerup taps for a while: a player then leaves them alone.
    const bool powerupsAllowed = !b.fueController() || b.fueController()->allowUsePowerUp();
    for (const auto& t : b.grid().tiles()) {
        if (!powerupsAllowed) break;
        if (!t->isPowerup() || t->properties().isCaged || !t->properties().isMatchable()) continue;
        board::powerups::PowerupMixer mixer;
        auto area = mixer.getPowerupAffectedGroup(&b.grid(), b.grid().getGridSpaceAt(t->col(), t->row()));
        const int size = int(area->tilesResult.size());
        if (size == 0) continue;
        list.push_back({t->col(), t->row(), size, strategy == Strategy::Goal ? goalValue(area->tilesResult, t->powerupTypeBit()) : 0.0});
    }
    if (list.empty()) return std::nullopt;
    // Column first, then row, puts 2,7 before 3,0. First relies on this order, and so do ties,
    // since the comparisons below keep the earlier candidate.
    std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& c) {
        return a.col != c.col ? a.col < c.col : a.row < c.row;
    });
    size_t pick = 0;
    if (strategy == Strategy::Largest) {
        for (size_t i = 1; i < list.size(); ++i) {
            if (list[i].size > list[pick].size) pick = i;
        }
    } else if (strategy == Strategy::Goal) {
        for (size_t i = 1; i < list.size(); ++i) {
            // Value decides before size: value 10 with 3 tiles beats value 0 with 9, and at equal
            // value 5 tiles beat 3.
            if (list[i].value > list[pick].value || (list[i].value == list[pick].value && list[i].size > list[pick].size)) pick = i;
        }
    } else if (strategy == Strategy::Random) {
        // Drawn from the sorted list, so the same seed on the same boards repeats the same picks.
        pick = size_t(_choice() % list.size());
    }
    return std::make_pair(list[pick].col, list[pick].row);
}

// Settles, lets the tutorial have its say, clicks, and settles again before the move is listed.
// The tutorial is asked after settling because that call may also close an instruction or end the
// level.
bool Player::tap(int col, int row) {
    auto& b = _sim.board();
    settle();
    // An instruction's overlay takes the tap unless it lands on what the instruction lifted.
    if (_tutorial && !_tutorial->takesTap(col, row)) {
        // When the tutorial has just ended the level, the tap was not caught by an overlay, so no
        // note is made.
        if (!_finished) _tickNotes.push_back("tap " + at(col, row) + " taken by the tutorial's overlay");
        return false;
    }
    Tile* t = b.grid().getTileAt(col, row);
    if (!t || b.isGameCompleted() || _finished) return false;
    int size = usableSize(t);
    if (size == 0 && t->properties().isMatchable()) {
        const auto& g = b.matchRecognizer().groupFinder().getMatchableGroupForCell(&b.grid(), b.grid().getGridSpaceAt(col, row));
        // The size is taken before the click, while the group is still on the board. A caged tile
        // stands for itself alone.
        size = t->properties().isCaged ? 1 : int(g.size());
    }
    const double before = aggregator().score();
    const int tapTick = _tick;
    _tickNotes.push_back("tap " + at(col, row));
    const bool taken = b.onTileClicked(t);
    if (!taken) _tickNotes.push_back("refused");
    // A refused tap also lets time pass, so a retry meets the board some ticks later.
    tickOnce();
    settle();
    if (!taken) return false;
    // Score and moves left are read after settling, so points from the cascades belong to this
    // move; the tick is that of the tap.
    _moves.push_back(Value::map({{"cell", cell(col, row)},
                                 {"groupSize", size},
                                 {"scoreGained", aggregator().score() - before},
                                 {"movesLeft", b.movesCounter().movesLeft()},
                                 {"tick", tapTick}}));
    return true;
}

// Each round settles, takes the tutorial's required tap or else the strategy's, and taps it.
// Refused taps are not counted as made.
int Player::autoplay(Strategy strategy, int moveCap) {
    auto& b = _sim.board();
    auto fault = [this](const std::string& what) {
        return std::runtime_error("autoplay: " + what + " (tick " + std::to_string(_tick) + ")");
    };
    // A level with a move limit ends on its own: it is played out. Only taps
    // that cost no move (powerups) count towards the cap there, so an endless
    // chain of free powerups still stops.
    const bool limited = b.movesCounter().isMovesCounterActive();
    int made = 0;
    int capped = 0;
    int refusedInARow = 0;
    while (!_finished && capped < moveCap) {
        if (!settle()) throw fault("the board never came to rest");
        if (_finished) break;
        if (b.isGameCompleted()) continue;
        std::optional<std::pair<int, int>> pick;
        if (_tutorial) pick = _tutorial->requiredTap();
        if (_finished) break;  // the tutorial may end the level (its next-level step)
        if (!pick) pick = choose(strategy);
        if (!pick) {
            if (b.fueController() && !b.fueController()->allowUsePowerUp() && hasPowerupTap(b)) {
                throw fault("the tutorial refuses the powerup taps, the only taps left");
            }
            throw fault("the board rests with moves left, no usable tap and no end");
        }
        // Read before the tap, so that an unchanged count afterwards marks a free tap.
        const int movesBefore = b.movesCounter().numMovesMade();
        if (tap(pick->first, pick->second)) {
            ++made;
            refusedInARow = 0;
            // Without a move limit each accepted tap counts. With one, a tap that costs a move
            // resets the count: at a cap of 300, 299 free taps and a paid one start again from 0.
            if (!limited) ++capped;
            else capped = b.movesCounter().numMovesMade() == movesBefore ? capped + 1 : 0;
        } else if (++refusedInARow > 50) {
            // Reached on the 51st refusal in a row; an accepted tap resets the count.
            throw fault("the board keeps refusing the tap at " + at(pick->first, pick->second));
        }
    }
    // The loop ends unfinished only through the cap, as its other ways out need _finished or
    // throw.
    if (!_finished) _reason = STOPPED_REASON;
    return made;
}

// Can be called before the level ends: the reason is then a null value, and without level data the
// stars are 0.
Value Player::finalReport() const {
    auto& b = _sim.board();
    const double score = aggregator().score();
    const int stars = b.levelData() ? board::utils::BoardHelper::getStarsCount(*b.levelData(), score) : 0;
    // The level's own reason once it is over, whoever ended it.
    std::string reason = _reason;
    // Covers a completed board for which this player holds no reason of its own.
    if (reason.empty() && b.isGameCompleted()) reason = b.gameoverReason().value_or("");
    return Value::map({{"score", score},
                       {"stars", stars},
                       {"reason", reason.empty() ? Value() : Value(reason)},
                       {"movesUsed", b.movesCounter().numMovesMade()}});
}

}  // namespace boardsim

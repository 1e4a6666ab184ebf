/*
 * Runs the cycle of a black hole that marks a nearby run of tiles in one state and steals a run in
 * the next. A finished movement step without a powerup makes the hole request its post-move
 * action; onMoveCompleted, called from outside, advances the state, draws a run and dispatches the
 * events for the theft and the view. Listeners may dispose the hole during a dispatch, so
 * _destroyed is tested again before more is done.
 */
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"

#include <cmath>

#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board::tiles {

using collapse::CollapseMechanicsEvent;
using platform::data::Value;

void BlackHoleTile::initialize(int32_t col, int32_t row, double diameter) {
    _currentState = BlackHoleState::INVISIBLE_STATE;
    _properties.setIsMatchable(false);
    _properties.isIceAllowed = false;
    _properties.isCageAllowed = false;
    _properties.setIsMovable(false);
    Tile::initialize(col, row, diameter);
    if (_eventBus) {
        // The bus is remembered because _eventBus can be replaced or cleared before dispose, and
        // the listener has to be removed from the bus it was added to.
        _listeningBus = _eventBus;
        _listeningBus->addSceneEventListener(CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED, this,
                                             &BlackHoleTile::onMovementStepCompleted);
    }
}

void BlackHoleTile::onMovementStepCompleted(platform::events::Event& e) {
    if (_destroyed) return;
    if (e.data()["isPowerupEffected"].isTrue()) return;
    dispatchEventWith(TileEvent::TILE_REQUEST_POST_MOVE_ACTION);
}

std::vector<Tile*> BlackHoleTile::stolenCandidates() const {
    std::vector<Tile*> out;
    for (const auto& w : _stolenCandidates) {
        if (auto t = w.lock(); t && !t->destroyed()) out.push_back(t.get());
    }
    return out;
}

void BlackHoleTile::clearMarks() {
    for (Tile* t : stolenCandidates()) t->setTriggerEffect(false);
}

std::vector<Tile*> BlackHoleTile::drawRun(grid::Grid* grid) const {
    const int32_t s = _properties.strength;
    const int32_t cols = grid->properties().cols;
    const int32_t rows = grid->properties().rows;
    std::vector<Tile*> list;
    if (s <= 0) return list;
    struct Dir {
        int32_t dx, dy;
        bool counts;
    };
    // A direction counts only if all s cells lie on the board: with s = 3 and 9 columns, going
    // right needs _col <= 5, so the last cell is column 8 at most.
    const Dir dirs[4] = {{-1, 0, _col >= s}, {1, 0, _col <= cols - (s + 1)}, {0, -1, _row >= s}, {0, 1, _row <= rows - (s + 1)}};
    for (const Dir& d : dirs) {
        if (!d.counts) continue;
        std::vector<Tile*> run;
        for (int32_t i = 1; i <= s; ++i) {
            Tile* t = grid->getTileAt(_col + d.dx * i, _row + d.dy * i);
            // A gap, ice or a colourless tile cuts the run short, and short runs are discarded
            // below.
            if (!t || t->properties().isIced || t->properties().colorID == -1) break;
            run.push_back(t);
        }
        if (int32_t(run.size()) == s) list.insert(list.end(), run.begin(), run.end());
    }
    // Without a full run the method returns before the draw, so the rule random stream is not
    // advanced.
    if (int32_t(list.size()) < s) return {};
    const double r = zintaro::utils::GameRandom::rules().next01();
    const size_t runs = list.size() / size_t(s);
    // Nine tiles with s = 3 are three runs: r = 0.5 gives floor(1.5) = 1, so tiles 3 to 5 of the
    // list are returned.
    size_t pick = size_t(std::floor(r * (double(list.size()) / double(s))));
    if (pick >= runs) pick = runs - 1;
    const size_t start = pick * size_t(s);
    return std::vector<Tile*>(list.begin() + long(start), list.begin() + long(start) + s);
}

void BlackHoleTile::onMoveCompleted(grid::Grid* grid) {
    if (_destroyed || !grid) return;
    _currentState += 1;
    // The states go 0, 1, 2, 3 and back to 0, as 4 exceeds STATES_COUNT.
    if (_currentState > BlackHoleState::STATES_COUNT) _currentState = BlackHoleState::INVISIBLE_STATE;
    if (_currentState == BlackHoleState::INVISIBLE_STATE || _currentState == BlackHoleState::POST_ACTIVE_STATE) {
        dispatchEventWith(TileEvent::HIDE_BLACK_HOLE);
    } else {
        // Old marks go before the list is replaced, since the hole finds the marked tiles again
        // only through that list.
        clearMarks();
        std::vector<Tile*> run = drawRun(grid);
        _stolenCandidates.clear();
        for (Tile* t : run) _stolenCandidates.push_back(t->weakTile());
        if (_currentState == BlackHoleState::INACTIVE_STATE) {
            for (Tile* t : run) t->setTriggerEffect(true);
        } else if (!run.empty()) {
            platform::data::List stolen;
            for (Tile* t : run) stolen.push_back(Value::ref<Tile>(t));
            dispatchEventWith(TileEvent::TILE_STOLEN, false, Value(std::move(stolen)));
            if (_destroyed) return;
            dispatchEventWith(TileEvent::HIDE_BLACK_HOLE);
        }
    }
    if (_destroyed) return;
    dispatchEventWith(TileEvent::BLACK_HOLE_CHANGED_STATE);
}

void BlackHoleTile::dispose() {
    if (_listeningBus) {
        _listeningBus->removeSceneEventListener(CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED, this,
                                                &BlackHoleTile::onMovementStepCompleted);
        _listeningBus = nullptr;
    }
    _stolenCandidates.clear();
    Tile::dispose();
}

}  // namespace zintaro::gameplay::board::tiles

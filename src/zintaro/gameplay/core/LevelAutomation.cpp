/*
 * Follows a tap from its measurement to the written move, and tells scripts where a cell can be
 * tapped. The caller runs measureTap() before the board handles the tap and passes the result to
 * tapTaken(), which keeps it in _pending until frame() or onLevelCompleted() has flush() complete
 * and emit it. While _pending is set, measureTap() and locate() both refuse, so one move at most
 * is waiting. locate() can answer Ready only after levelCreated() and levelShown() have been
 * called.
 */
#include "zintaro/gameplay/core/LevelAutomation.h"

#include "core/eventbus/IQovEventBus.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupMixer.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/fue/FueView.h"

namespace zintaro::gameplay::core {

using platform::data::Value;
using platform::runtime::BoardCells;

LevelAutomation::LevelAutomation(board::Board* board, view::board::BoardView* boardView,
                                 const platform::scene::DisplayObject* panel, const view::fue::FueView* fueView,
                                 ::core::eventbus::IQovEventBus* bus)
    : _board(board), _boardView(boardView), _panel(panel), _fueView(fueView), _bus(bus) {
    // The callback captures this, so dispose() has to uninstall it before the object goes.
    BoardCells::install(this, [this](int col, int row, float& x, float& y) { return locate(col, row, x, y); });
    if (_bus) _bus->addSceneEventListener(board::events::GameEvent::LEVEL_COMPLETED, this, &LevelAutomation::onLevelCompleted);
}

LevelAutomation::~LevelAutomation() { dispose(); }

void LevelAutomation::dispose() {
    BoardCells::uninstall(this);
    if (_bus) _bus->removeSceneEventListener(board::events::GameEvent::LEVEL_COMPLETED, this, &LevelAutomation::onLevelCompleted);
    _bus = nullptr;
    _board = nullptr;
    _boardView = nullptr;
    _panel = nullptr;
    _fueView = nullptr;
    // A move still waiting is dropped here without being emitted.
    _pending.reset();
}

int LevelAutomation::tapGroupSize(board::Board& board, board::tiles::Tile& tile) {
    if (!tile.properties().isMatchable()) return 0;
    auto& grid = board.grid();
    // Tested before the cage, so a powerup tile is measured by its affected area even when it is
    // caged.
    if (tile.isPowerup()) {
        board::powerups::PowerupMixer mixer;
        return int(mixer.getPowerupAffectedGroup(&grid, grid.getGridSpaceAt(tile.col(), tile.row()))->tilesResult.size());
    }
    if (tile.properties().isCaged) return 1;
    return int(board.matchRecognizer().groupFinder().getMatchableGroupForCell(&grid, grid.getGridSpaceAt(tile.col(), tile.row())).size());
}

std::optional<Value> LevelAutomation::measureTap(board::tiles::Tile& tile) const {
    // _pending is tested besides isMoveOver() because the board can come to rest before frame()
    // has written the last move.
    if (!_board || _pending || !_board->isMoveOver() || _board->isGameCompleted()) return std::nullopt;
    // A tap on column 2, row 5 in a colour group of four gives {cell: {col: 2, row: 5}, groupSize:
    // 4}; flush() later adds the score and the moves left to the same map.
    return Value::map({{"cell", Value::map({{"col", tile.col()}, {"row", tile.row()}})},
                       {"groupSize", tapGroupSize(*_board, tile)}});
}

void LevelAutomation::tapTaken(Value move) {
    // While one move waits, another is ignored rather than replacing it.
    if (_board && !_pending) _pending = std::move(move);
}

void LevelAutomation::frame() {
    if (!_pending || !_board) return;
    if (!_board->isMoveOver()) return;
    // A tap that ended the level is over once the level has ended (the win's party included).
    if (_board->isGameCompleted() && !_levelEnded) return;
    flush();
}

void LevelAutomation::onLevelCompleted(platform::events::Event&) {
    // The flag stays set, so a move handed to tapTaken() after this event is still written by
    // frame(). A move already waiting is written at once, without asking whether the board is at
    // rest.
    _levelEnded = true;
    if (_pending) flush();
}

void LevelAutomation::flush() {
    if (!_pending || !_board) return;
    // Taken out of _pending before it is emitted, so the two callers of flush() cannot write the
    // same move twice.
    Value move = std::move(*_pending);
    _pending.reset();
    move["score"] = game::settings::DataAccessor::instance().scoreAggregator().score();
    move["movesLeft"] = _board->movesCounter().movesLeft();
    platform::runtime::PlayEvents::emit("move", move.asMap());
}

BoardCells::Answer LevelAutomation::locate(int col, int row, float& x, float& y) const {
    if (!_board || !_boardView || !_levelCreated || !_board->levelData()) return BoardCells::Answer::NoBoard;
    auto& properties = _board->grid().properties();
    // Tested before the ended and busy cases, so a cell outside the grid gets this answer even
    // while a move runs. With 9 columns, column 8 is the last one accepted.
    if (col < 0 || row < 0 || col >= int(properties.cols) || row >= int(properties.rows))
        return BoardCells::Answer::OutOfBoard;
    if (_board->isGameCompleted()) return BoardCells::Answer::Ended;
    // A tap during the fade-in would come before the goal banner and the tutorial's first step.
    if (!_levelShown || !_board->isMoveOver() || _pending) return BoardCells::Answer::Busy;
    // A closed instruction's bubble takes the touches on it until it has shrunk away, and an
    // instruction that has just come lets no tap close it for its first 0.6 s: either tap is lost.
    if (_fueView && (_fueView->isBubbleClosing() || !_fueView->canTapThroughNextInstruction()))
        return BoardCells::Answer::Busy;
    // Anything opened above the game panel (goal banner, message, pause popup, end panel) covers the board.
    const auto* layer = _panel ? _panel->parent() : nullptr;
    // The last child is drawn on top, so with three children in the layer the panel must have
    // index 2.
    if (!layer || !_panel->isOnStage() || layer->getChildIndex(_panel) != layer->numChildren() - 1)
        return BoardCells::Answer::Covered;
    const double d = properties.tileDiameter;
    auto* tiles = _boardView->tilesLayer();
    if (!tiles) return BoardCells::Answer::NoBoard;
    // The half steps to the cell's centre: with a diameter of 40, column 2 of row 0 gives the
    // local point (100, 20), which is then converted to stage coordinates.
    const auto point = tiles->localToGlobal({float((col + 0.5) * d), float((row + 0.5) * d)});
    x = point.x;
    y = point.y;
    return BoardCells::Answer::Ready;
}

}  // namespace zintaro::gameplay::core

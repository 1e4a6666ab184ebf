/*
 * Tests the board for a playable group and swaps tiles until one exists or the attempts run out.
 * check and shuffleTiles call each other, so the attempts nest, and _checkCount, zeroed by
 * reshuffle, is what ends the recursion. The board is borrowed and must be set by initialize
 * first; without it reshuffle does nothing.
 */
#include "zintaro/gameplay/board/reshuffle/Reshuffler.h"

#include <vector>

#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupManager.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board::reshuffle {

using events::GameEvent;
using tiles::Tile;

void Reshuffler::reshuffle() {
    if (!_board) return;
    _checkCount = 0;
    check();
}

void Reshuffler::check() {
    auto& finder = _board->matchRecognizer().groupFinder();
    _checkCount += 1;
    // Checks 1 to 11 may each lead to a shuffle; the twelfth sees 11 > 10 and gives up.
    if (_checkCount - 1 > MAX_CHECKS_IN_A_ROW) {
        finder.getAllMatchableTileGroups(&_board->grid());
        dispatchEventWith(GameEvent::NO_POSSIBLE_MOVES);
        return;
    }
    const auto found = finder.getAllMatchableTileGroups(&_board->grid());
    if (found.largestGroupSize >= utils::BoardHelper::MIN_GROUP_SIZE) return;
    // A full meter for a group's colour makes even a lone tile playable, so no shuffle is needed.
    for (const auto& group : *found.tileGroups) {
        if (!group.empty() && _board->powerupManager().isColorIDFilled(group.front()->properties().colorID)) return;
    }
    shuffleTiles();
}

void Reshuffler::shuffleTiles() {
    // The walk keeps the list order; only positions change.
    std::vector<Tile*> list;
    for (const auto& t : _board->grid().tiles()) list.push_back(t.get());
    auto& random = zintaro::utils::GameRandom::rules();
    for (Tile* a : list) {
        if (!a->properties().isMatchableDefault()) continue;
        Tile* partner = nullptr;
        // A drawn index may land on an unmatchable tile; after 31 misses the tile keeps its place
        // instead of looping on.
        for (int32_t i = 0; i < MAX_PARTNER_DRAWS; ++i) {
            Tile* b = list[size_t(random.next01() * double(list.size()))];
            if (b->properties().isMatchableDefault()) {
                partner = b;
                break;
            }
        }
        if (partner) swap(a, partner);
    }
    check();
    dispatchEventWith(GameEvent::RESHUFFLE_STARTED);
}

void Reshuffler::swap(Tile* a, Tile* b) {
    grid::Grid& grid = _board->grid();
    const int32_t aCol = a->col(), aRow = a->row();
    const int32_t bCol = b->col(), bRow = b->row();
    const bool aIced = a->properties().isIced;
    const bool bIced = b->properties().isIced;
    // Both tiles leave the grid while col and row still name their old cells; only then are the
    // positions exchanged and the tiles added again.
    grid.removeTileFromItsGridSpaces(a);
    grid.removeTileFromItsGridSpaces(b);
    b->setCol(aCol);
    b->setRow(aRow);
    b->reshuffled();
    a->setCol(bCol);
    a->setRow(bRow);
    a->reshuffled();
    grid.addTile(a, false);
    grid.addTile(b, false);
    // The ice stays with the cells it was taken from: both icings come first,
    // at the cells noted before the swap, because a freed tile may drop at
    // once and its collapse would pull the other, not yet iced, tile along.
    if (aIced && !bIced) _board->iceTileAt(aCol, aRow, false);
    if (bIced && !aIced) _board->iceTileAt(bCol, bRow, false);
    // The two tiles have changed cells by now, so the one that left its ice behind is freed; with
    // equal ice on both nothing changes.
    if (!aIced && bIced) b->uniceMe();
    if (!bIced && aIced) a->uniceMe();
    for (Tile* t : {a, b}) {
        t->animateToNewLocationOnShuffleBoard();
        t->GotoTargetPosition();
    }
}

}  // namespace zintaro::gameplay::board::reshuffle

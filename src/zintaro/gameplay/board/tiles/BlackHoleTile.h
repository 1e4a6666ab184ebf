#pragma once
#include <memory>
#include <vector>

#include "zintaro/gameplay/board/tiles/BlackHoleState.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace zintaro::gameplay::board::tiles {

// A black hole: warns about and then steals a run of coloured tiles on a
// four-state cycle that every end of move without a powerup advances. It keeps
// its candidate tiles across moves by weak reference, so a candidate removed
// meanwhile is simply gone.
class BlackHoleTile : public Tile {
public:
    void initialize(int32_t col, int32_t row, double diameter) override;
    void onMoveCompleted(grid::Grid* grid) override;
    void delayedDirectDamage(const DelayDirectDamageParams&) override {}
    void dispose() override;

    int32_t currentState() const { return _currentState; }
    // The candidates still alive, in run order.
    std::vector<Tile*> stolenCandidates() const;
    // Draws a run of `strength` qualifying tiles next to the hole (rule random stream).
    std::vector<Tile*> drawRun(grid::Grid* grid) const;

private:
    void onMovementStepCompleted(platform::events::Event& e);
    void clearMarks();

    int32_t _currentState = BlackHoleState::INVISIBLE_STATE;
    std::vector<std::weak_ptr<Tile>> _stolenCandidates;
    ::core::eventbus::IQovEventBus* _listeningBus = nullptr;
};

}  // namespace zintaro::gameplay::board::tiles

#pragma once
#include <string>

#include "core/fsm/State.h"
#include "zintaro/gameplay/board/tiles/states/ITileState.h"

namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::tiles::states {

// The base of the tile's states; the owning tile comes with the state's data.
class BaseTileState : public ::core::fsm::State, public ITileState {
public:
    BaseTileState(std::string name, platform::data::Value data = {});
    void enter() override;
    void exit() override;
    bool isActive() const override { return _isActive; }
    void renderView(base::IViewObject*, double) override {}
    void updateLogic(double) override {}
    void dispose() override;

protected:
    bool _isActive = false;
    Tile* _tile = nullptr;
};

}  // namespace zintaro::gameplay::board::tiles::states

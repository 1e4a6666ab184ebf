#pragma once

namespace zintaro::gameplay::board::base {
class IViewObject;
}

namespace zintaro::gameplay::board::tiles::states {

class ITileState {
public:
    virtual ~ITileState() = default;
    // The state wants ticks and renders.
    virtual bool isActive() const = 0;
    // Writes the tile's position into the view (which may be absent) and the tile.
    virtual void renderView(base::IViewObject* view, double alpha) = 0;
    // One step; dt in seconds.
    virtual void updateLogic(double dt) = 0;
};

}  // namespace zintaro::gameplay::board::tiles::states

#pragma once

namespace platform::scene {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform::scene

namespace zintaro::gameplay::view::board {

// What the board view needs of the game panel that holds it: the layers above
// the tutorial overlay (the one for lifted tiles at the board's corner, the
// one for lifted HUD pieces at the content origin), the powerup meters row,
// and putting that row back on the panel's content layer.
class IBoardViewHost {
public:
    virtual ~IBoardViewHost() = default;
    virtual platform::scene::DisplayObjectContainer* tilesOverFueLayer() = 0;
    virtual platform::scene::DisplayObjectContainer* uiOverFueLayer() = 0;
    virtual platform::scene::DisplayObject* powerupMetersView() = 0;
    virtual void returnPowerMetter() = 0;
};

}  // namespace zintaro::gameplay::view::board

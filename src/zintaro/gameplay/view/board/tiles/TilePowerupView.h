#pragma once
#include <memory>

#include "zintaro/gameplay/view/board/tiles/FollowedSprite.h"

namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::view::board::tiles {

// The pulsing powerup icon over a tile, in the board view's icon layer. It
// shows the tile's combination while the tile has powerup bits and is not
// liana-covered; each render frame steps its pulse.
class TilePowerupView : public FollowedSprite {
public:
    static constexpr double ICON_SIZE = 0.9;
    static constexpr double PULSE_STEP = 0.1;

    TilePowerupView(platform::scene::DisplayObject* target, ::core::assets::textureManager::ITextureManager* textures)
        : FollowedSprite(target), _tm(textures) {}

    void initialize(model::tiles::Tile* tile);
    // The tile's body changed: the icon is shown again, or removed.
    void updateBody(double width, double height);
    void removePowerupIcon();
    void renderView(double factor) override;
    void dispose() override;

    platform::scene::Sprite* icon() const { return _icon.get(); }
    double pulseCounter() const { return _counter; }

private:
    void onTileChanged(platform::events::Event& e);
    void refresh();
    void stopListening();

    model::tiles::Tile* _tile = nullptr;
    std::weak_ptr<model::tiles::Tile> _tileRef;
    ::core::assets::textureManager::ITextureManager* _tm;
    std::shared_ptr<platform::scene::Sprite> _icon;
    double _counter = 0;
};

}  // namespace zintaro::gameplay::view::board::tiles

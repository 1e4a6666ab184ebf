#pragma once
#include <string_view>

#include "zintaro/gameplay/view/board/tiles/TileView.h"

namespace zintaro::gameplay::view::board::tiles {

// A wall: its picture for its strength, a burst at every hit that leaves it
// standing and at the one that takes it away, after which the view goes. It
// never moves, never lights up and shows no powerup icon; a cage or liana it
// has when it is made is not drawn.
class DestructibleTileView : public TileView {
public:
    using TileView::TileView;
    void initialize(model::tiles::Tile* tile) override;
    void dispose() override;
    std::shared_ptr<platform::scene::Image> createBodyImage() override;

    // The body region is this prefix plus the strength; the burst is this key.
    virtual std::string_view bodyRegionPrefix() const { return "destructibleTile"; }
    virtual std::string_view breakEffectKey() const;

protected:
    void updateBody() override;
    virtual void onDisposedTile(platform::events::Event& e);

private:
    void onObstacleBody(platform::events::Event& e);
    void onObstacleCage(platform::events::Event& e);
    void onObstacleIce(platform::events::Event& e);
    void listenObstacle(bool on);
    void burst();
    bool _obstacleListening = false;
};

// A mask.
class BaddieTileView : public DestructibleTileView {
public:
    using DestructibleTileView::DestructibleTileView;
    std::string_view bodyRegionPrefix() const override { return "baddieTile"; }
    std::string_view breakEffectKey() const override;
};

// A magic gem.
class MagicGemTileView : public DestructibleTileView {
public:
    using DestructibleTileView::DestructibleTileView;
    std::string_view bodyRegionPrefix() const override { return "magicGemTile"; }
    std::string_view breakEffectKey() const override;
};

// A divisible tile looks and behaves like a plain tile.
class DivisibleTileView : public TileView {
public:
    using TileView::TileView;
};

}  // namespace zintaro::gameplay::view::board::tiles

/*
 * Draws the obstacles that stand still and break in steps: walls, masks and magic gems, which
 * differ in region prefix and burst key. It binds its own short table of tile events instead of
 * running TileView::initialize, so presses, moves and highlights have no handler here. A hit
 * arrives as a body update, which bursts and rebuilds the picture for the new strength; the
 * disposed event bursts and removes the view.
 */
#include "zintaro/gameplay/view/board/tiles/DestructibleTileView.h"

#include <numbers>

#include "platform/tween/Juggler.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectType.h"

namespace zintaro::gameplay::view::board::tiles {

using model::tiles::TileEvent;
using EffectType = effects::particles::ParticleEffectType;

std::string_view DestructibleTileView::breakEffectKey() const { return EffectType::STONE_BREAK; }
std::string_view BaddieTileView::breakEffectKey() const { return EffectType::MASK_BREAK; }
std::string_view MagicGemTileView::breakEffectKey() const { return EffectType::GEM_BREAK; }

void DestructibleTileView::listenObstacle(bool on) {
    model::tiles::Tile* t = tile();
    if (!t || on == _obstacleListening) return;
    // The flag changes only while the tile is alive, and the same table serves to add and to
    // remove, so the two cannot drift apart.
    _obstacleListening = on;
    using H = void (DestructibleTileView::*)(platform::events::Event&);
    const std::pair<std::string_view, H> handlers[] = {
        {TileEvent::UPDATE_BODY, &DestructibleTileView::onObstacleBody},
        {TileEvent::DISPOSED, &DestructibleTileView::onDisposedTile},
        {TileEvent::CAGED, &DestructibleTileView::onObstacleCage},
        {TileEvent::UNCAGED, &DestructibleTileView::onObstacleCage},
        {TileEvent::ICED, &DestructibleTileView::onObstacleIce},
        {TileEvent::UNICED, &DestructibleTileView::onObstacleIce},
    };
    bindToTile(handlers, on);
}

void DestructibleTileView::initialize(model::tiles::Tile* tile) {
    keepTile(tile);
    if (!tile) return;
    // Listening can start before the first build, since updateBody bursts only when a body already
    // exists.
    listenObstacle(true);
    updatePosition();
    updateBody();
    setBodyNormalWidthAndHeight();
}

std::shared_ptr<platform::scene::Image> DestructibleTileView::createBodyImage() {
    model::tiles::Tile* t = tile();
    const int strength = t ? t->properties().strength : 1;
    // Strength 3 on a wall gives "destructibleTile3"; without a tile the picture for strength 1 is
    // asked for.
    return regionImage(_tm, std::string(bodyRegionPrefix()) + std::to_string(strength));
}

void DestructibleTileView::burst() {
    model::tiles::Tile* t = tile();
    if (auto* m = effectsManager(); m && t) m->obstacleBreakEffect(t->col(), t->row(), breakEffectKey());
}

void DestructibleTileView::updateBody() {
    model::tiles::Tile* t = tile();
    if (!t) return;
    // An existing body means this is a change, not the first build. Going from strength 3 to 2
    // bursts and then shows the picture for 2; a negative strength rebuilds without a burst.
    if (_body) {
        if (t->properties().strength >= 0) burst();
        removeBodyImage();
        removeBody();
    }
    const auto& p = t->properties();
    const double d = t->tileDiameter();
    const double w = p.gridWidth * d, h = p.gridHeight * d;
    _body = std::make_shared<platform::scene::Sprite>();
    addChildAt(_body, 0);
    _bodyImage = createBodyImage();
    if (_bodyImage) {
        const auto* tex = _bodyImage->texture().get();
        _bodyImage->setScaleX(float(w / tex->frameWidth()));
        _bodyImage->setScaleY(float(h / tex->frameHeight()));
        if (p.isVertical) {
            // A quarter turn clockwise about the top-left corner, moved back over the cell.
            _bodyImage->setRotation(std::numbers::pi_v<float> / 2);
            // With w and h both 40, the turned picture spans x from -40 to 0, and this shift
            // brings it to 0 to 40.
            _bodyImage->setX(float(w));
        }
        _body->addChild(_bodyImage);
    }
    _bodyNormalWidth = float(w);
    _bodyNormalHeight = float(h);
    addHighlightImageToBody();
}

void DestructibleTileView::onObstacleBody(platform::events::Event&) { updateBody(); }
void DestructibleTileView::onObstacleCage(platform::events::Event& e) { onChangeGagedStatus(e); }
void DestructibleTileView::onObstacleIce(platform::events::Event& e) { onChangeIcedStatus(e); }

void DestructibleTileView::onDisposedTile(platform::events::Event&) {
    // Leaving the parent may drop the last other reference, so this one keeps the view alive until
    // dispose returns. The burst comes first because it needs the tile's cell.
    auto keep = self();
    burst();
    removeFromParent();
    dispose();
}

void DestructibleTileView::dispose() {
    if (isDisposed()) return;
    // Needs the tile, which TileView::dispose clears.
    listenObstacle(false);
    TileView::dispose();
}

}  // namespace zintaro::gameplay::view::board::tiles

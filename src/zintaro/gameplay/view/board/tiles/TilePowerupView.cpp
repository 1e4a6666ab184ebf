/*
 * Keeps a powerup icon in step with its tile and makes it pulse. Tile events and body updates both
 * end in refresh, which removes the old icon and builds a new one if the tile should show one. The
 * tile is held as a raw pointer beside a weak reference, and the pointer is used only while the
 * reference is alive.
 */
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"

#include <algorithm>
#include <cmath>

#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"

namespace zintaro::gameplay::view::board::tiles {

using model::tiles::TileEvent;

void TilePowerupView::initialize(model::tiles::Tile* tile) {
    // Lets go of an earlier tile first, so events from it no longer reach this view.
    stopListening();
    _tile = tile;
    _tileRef = tile ? tile->weakTile() : std::weak_ptr<model::tiles::Tile>();
    if (!tile) return;
    for (auto type : {TileEvent::POWERUP_BIT_CHANGED, TileEvent::ICED, TileEvent::UNICED})
        tile->addEventListener(type, this, &TilePowerupView::onTileChanged);
}

void TilePowerupView::stopListening() {
    if (_tile && !_tileRef.expired())
        for (auto type : {TileEvent::POWERUP_BIT_CHANGED, TileEvent::ICED, TileEvent::UNICED})
            _tile->removeEventListener(type, this, &TilePowerupView::onTileChanged);
    _tile = nullptr;
    _tileRef.reset();
}

void TilePowerupView::onTileChanged(platform::events::Event&) { refresh(); }

void TilePowerupView::updateBody(double, double) { refresh(); }

void TilePowerupView::refresh() {
    if (isDisposed()) return;
    model::tiles::Tile* tile = _tileRef.expired() ? nullptr : _tile;
    if (!tile || tile->properties().isIced || tile->powerupTypeBit() == 0) {
        removePowerupIcon();
        return;
    }
    removePowerupIcon();
    const double d = tile->tileDiameter();
    _icon = model::powerups::PowerupsHelper::makePowerupComboIcon(tile->powerupTypeBit(), _tm);
    _icon->setTouchable(false);
    // Measured in the icon's own space, so its scale does not enter. With a cell of 40 and bounds
    // of 50 by 60, the scales are 0.72 and 0.6 and the icon fills 36 by 36.
    const auto bounds = _icon->getBounds(_icon.get());
    _icon->setPivotX(bounds.x + bounds.width / 2);
    _icon->setPivotY(bounds.y + bounds.height / 2);
    // An icon with empty bounds keeps its scale, which avoids a division by zero.
    if (bounds.width > 0 && bounds.height > 0) {
        _icon->setScaleX(float(d * ICON_SIZE / bounds.width));
        _icon->setScaleY(float(d * ICON_SIZE / bounds.height));
    }
    _icon->setPosition(float(d / 2), float(d / 2));
    addChild(_icon);
    _counter = 0;
}

void TilePowerupView::removePowerupIcon() {
    if (!_icon) return;
    _icon->removeFromParent(true);
    _icon.reset();
}

void TilePowerupView::renderView(double factor) {
    FollowedSprite::renderView(factor);
    if (!_icon) return;
    model::tiles::Tile* tile = _tileRef.expired() ? nullptr : _tile;
    const double phase = tile ? 0.5 * double(tile->col() + tile->row()) : 0.0;
    // The sum runs from -0.5 to 1.1, and the floor holds it at 0.8 unless the sine passes 0.625.
    // The phase grows by 0.5 per column or row, so neighbours pulse out of step; a full cycle
    // takes about 63 calls.
    _icon->setAlpha(float(std::max(0.8, 0.3 + 0.8 * std::sin(phase - _counter))));
    _counter += PULSE_STEP;
}

void TilePowerupView::dispose() {
    if (isDisposed()) return;
    stopListening();
    removePowerupIcon();
    _tm = nullptr;
    FollowedSprite::dispose();
}

}  // namespace zintaro::gameplay::view::board::tiles

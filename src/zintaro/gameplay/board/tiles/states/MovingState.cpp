/*
 * Moves a tile towards its cell. A start call fixes the target and copies the tile's position,
 * updateLogic advances the private copy, and renderView writes it to the view and back to the
 * tile. Once at rest the state goes inactive in renderView, not in updateLogic, so the last
 * position is still written.
 */
#include "zintaro/gameplay/board/tiles/states/MovingState.h"

#include <algorithm>
#include <cmath>

#include "zintaro/gameplay/board/base/IViewObject.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"

namespace zintaro::gameplay::board::tiles::states {

using platform::data::Value;

void MovingState::takePositionFromTile() {
    _currentX = _tile->x();
    _currentY = _tile->y();
    _positionSet = true;
}

void MovingState::enter() {
    BaseTileState::enter();
    // A hop on a quiet tile enters here without a move start: keep it where it is.
    if (!_positionSet && _tile) takePositionFromTile();
}

void MovingState::moveVerticallyStart(double yVel, double yVelAcceleration) {
    if (yVel != -1) {
        _yVel = yVel;
        _yVelAcceleration = yVelAcceleration;
    }
    _isActive = true;
    _xTargetPosition = _tile->col() * double(_tile->tileDiameter());
    _yTargetPosition = _tile->row() * double(_tile->tileDiameter());
    takePositionFromTile();
    _isMovingVertically = true;
    _didVerticalBounce = false;
    _didDispatchFinishAnimatingEventSinceStartedMovingVertically = false;
}

void MovingState::moveHorizontallyStart() {
    _isActive = true;
    takePositionFromTile();
    _xTargetPosition = _tile->col() * double(_tile->tileDiameter());
    _yTargetPosition = _tile->row() * double(_tile->tileDiameter());
    _isMovingHorizontally = true;
    _xVel = 0;
    // The aim is fixed at the start from the distance: 40 pixels give 0.29 x 40 = 11.6, with the
    // sign giving the direction.
    _targetXVel = SIDEWAYS_AIM * (_xTargetPosition - _tile->x());
    const double rotation = _tile->x() < _xTargetPosition ? -HALF_PI : HALF_PI;
    _tile->dispatchEventWith(TileEvent::BEGIN_MOVE_HORIZONTALLY, false, Value::map({{"rotation", rotation}}));
}

void MovingState::updateLogic(double dt) {
    // A listener may dispose the state, which nulls _tile, so the destroyed checks use this copy.
    Tile* tile = _tile;
    if (!tile) return;
    const double k = dt * 1000 / SKIP_TIME;
    const bool wasMoving = _isMovingVertically || _isMovingHorizontally;

    if (_isMovingVertically) {
        _currentY += _yVel;
        // Gravity raises the acceleration, and only when the tile is not rising. From rest with k
        // = 1 the speed goes 0.744, then 2.232; after a bounce the rise is slowed by a steady 1.
        if (_yVel >= 0) _yVelAcceleration += GRAVITY_STEP * k;
        _yVel += _yVelAcceleration * k;
        if (_currentY > _yTargetPosition) {
            _currentY = _yTargetPosition;
            // Landing at 20 bounces at -2; landing at 80 would give -8 and is held to -6. A
            // landing at 5 gives -0.5, which the rest test below ends in the same step.
            _yVel = std::max(BOUNCE_CAP, -_yVel * BOUNCE_FACTOR);
            _yVelAcceleration = ACCELERATION_AFTER_BOUNCE;
            _didVerticalBounce = true;
            tile->dispatchEventWith(TileEvent::VERTICAL_BOUNCE, false, Value::map({{"yVel", _yVel}}));
            if (tile->destroyed()) return;
        }
        if (std::fabs(_yVel) < REST_SPEED && std::fabs(_yTargetPosition - _currentY) < REST_DISTANCE) {
            _isMovingVertically = false;
            _yVel = 0;
            _yVelAcceleration = 0;
        }
    }

    if (_isMovingHorizontally) {
        const double tx = _xTargetPosition;
        // A speed of 0 counts as either direction, so the first step can start. With aim 11.6 and
        // k = 1 it gains 11.6 / 3 = 3.87.
        if ((_xVel <= 0 && _currentX > tx) || (_xVel >= 0 && _currentX < tx)) {
            _xVel += (_targetXVel - _xVel) / SIDEWAYS_EASING * k;
            _currentX += _xVel * k;
        }
        // Zero speed, arrival and overshoot all end the slide, so a tile already in its column
        // finishes on the first step.
        if (!((_xVel < 0 && _currentX > tx) || (_xVel > 0 && _currentX < tx))) {
            _currentX = tx;
            _xVel = 0;
            _isMovingHorizontally = false;
            tile->dispatchEventWith(TileEvent::FINISH_TILE_ROTATION, false, Value::map({{"tile", Value::ref(tile)}}));
            if (tile->destroyed()) return;
        }
    }

    // A fall reports at its first bounce, not at rest. Only a vertical start rearms the flag.
    if (!_didDispatchFinishAnimatingEventSinceStartedMovingVertically &&
        (_didVerticalBounce || (wasMoving && !_isMovingVertically && !_isMovingHorizontally))) {
        _didDispatchFinishAnimatingEventSinceStartedMovingVertically = true;
        tile->dispatchEventWith(TileEvent::FINISH_ANIMATING, false, Value::map({{"tile", Value::ref(tile)}}));
    }
}

void MovingState::renderView(base::IViewObject* view, double) {
    if (view) {
        view->setX(_currentX);
        view->setY(_currentY);
    }
    if (_tile) {
        _tile->setX(_currentX);
        _tile->setY(_currentY);
    }
    if (!_isMovingVertically && !_isMovingHorizontally) {
        _isActive = false;
        // The rules may end a fall a little short of its cell (within their rest
        // distance) and keep that position; the view put at rest stands exactly at its cell.
        if (view) {
            view->setX(_xTargetPosition);
            view->setY(_yTargetPosition);
        }
    }
}

// Clears the motion but not the position, target or active flag, so the next render of an active
// state puts the view at the target.
void MovingState::reset() {
    _xVel = 0;
    _yVel = 0;
    _yVelAcceleration = 0;
    _isMovingVertically = false;
    _isMovingHorizontally = false;
}

}  // namespace zintaro::gameplay::board::tiles::states

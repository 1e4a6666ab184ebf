/*
 * Holds the motion of one tile and the constants that shape it. Moves begin through the two start
 * methods, run in updateLogic and are shown by renderView; the setters change speeds or targets
 * without starting anything. Vertical and horizontal motion keep separate flags and may overlap.
 */
#pragma once
#include <string_view>

#include "zintaro/gameplay/board/tiles/states/BaseTileState.h"

namespace zintaro::gameplay::board::tiles::states {

// The tile's physics: falls with a growing acceleration and a small bounce,
// eased sideways slides, the landing announcement. Positions are design
// pixels relative to the board's corner; speeds are pixels per 33 ms tick.
class MovingState : public BaseTileState {
public:
    static constexpr std::string_view Name = "MovingState.Name";
    // The logic step the speeds are given for, in milliseconds.
    static constexpr double SKIP_TIME = 33;
    // Added to the acceleration, not the speed, so a fall gathers pace faster than linearly.
    static constexpr double GRAVITY_STEP = 0.744;
    static constexpr double BOUNCE_FACTOR = 0.1;
    // The strongest upward speed a bounce can have; negative is up.
    static constexpr double BOUNCE_CAP = -6;
    static constexpr double ACCELERATION_AFTER_BOUNCE = 1;
    // Both rest limits must hold, so a slow tile at the top of a high bounce keeps going.
    static constexpr double REST_SPEED = 0.6;
    static constexpr double REST_DISTANCE = 3;
    static constexpr double SIDEWAYS_AIM = 0.29;
    static constexpr double SIDEWAYS_EASING = 3;
    static constexpr double HALF_PI = 1.5707963267948966;

    explicit MovingState(platform::data::Value data = {}) : BaseTileState(std::string(Name), std::move(data)) {}

    void enter() override;
    void moveVerticallyStart(double yVel = -1, double yVelAcceleration = -1);
    void moveHorizontallyStart();
    void updateLogic(double dt) override;
    void renderView(base::IViewObject* view, double alpha) override;
    void reset();
    // A fall stops counting at its landing announcement, so the small bounce after it no longer
    // makes the tile read as moving.
    bool isMoving() const {
        return (_isMovingVertically && !_didDispatchFinishAnimatingEventSinceStartedMovingVertically) || _isMovingHorizontally;
    }

    double yVel() const { return _yVel; }
    void setYVel(double v) { _yVel = v; }
    double yVelAcceleration() const { return _yVelAcceleration; }
    void setYVelAcceleration(double v) { _yVelAcceleration = v; }
    double xTargetPosition() const { return _xTargetPosition; }
    void setXTargetPosition(double v) { _xTargetPosition = v; }
    double yTargetPosition() const { return _yTargetPosition; }
    void setYTargetPosition(double v) { _yTargetPosition = v; }
    double xVel() const { return _xVel; }
    void setXVel(double v) { _xVel = v; }
    double targetXVel() const { return _targetXVel; }
    void setTargetXVel(double v) { _targetXVel = v; }
    double currentX() const { return _currentX; }
    double currentY() const { return _currentY; }
    bool isMovingVertically() const { return _isMovingVertically; }
    bool isMovingHorizontally() const { return _isMovingHorizontally; }

private:
    void takePositionFromTile();

    double _xTargetPosition = 0;
    double _yTargetPosition = 0;
    bool _isMovingVertically = false;
    bool _isMovingHorizontally = false;
    bool _didDispatchFinishAnimatingEventSinceStartedMovingVertically = false;
    bool _didVerticalBounce = false;
    double _xVel = 0;
    // The speed _xVel eases towards, closing a third of the gap per 33 ms step.
    double _targetXVel = 0;
    double _yVel = 0;
    double _yVelAcceleration = 0;
    double _currentX = 0;
    double _currentY = 0;
    // Never cleared: enter() reads the tile's position only if nothing set it before.
    bool _positionSet = false;
};

}  // namespace zintaro::gameplay::board::tiles::states

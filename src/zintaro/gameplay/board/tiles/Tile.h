/*
 * Declares the state a tile carries between the board's calls and its own ticks. Set-up needs the
 * machine factory assigned before initialize(); without it there is no state machine and the move
 * calls do nothing. After that, planned damage and the timers are written by the planning calls
 * and spent by updateLogic, while motion requests go through movingState() and goMoving().
 */
#pragma once
#include <cstdint>
#include <memory>

#include "core/fsm/IFSMFactory.h"
#include "zintaro/gameplay/board/tiles/BaseTile.h"
#include "zintaro/gameplay/board/tiles/DelayDirectDamageParams.h"
#include "zintaro/gameplay/board/tiles/MovingDetails.h"
#include "zintaro/gameplay/board/tiles/TileProperties.h"

namespace zintaro::gameplay::board::base {
class IViewObject;
}
namespace zintaro::gameplay::board::grid {
class Grid;
}

namespace zintaro::gameplay::board::tiles {

namespace states {
class MovingState;
}

// A piece of the board: a coloured tile, or the base of the obstacle kinds.
// It schedules, limits and takes the hits the board plans, counts its time on
// logic ticks and moves through its "tile" state machine. Everything that
// happens to it goes out as tile events dispatched on itself.
class Tile : public BaseTile {
public:
    Tile();
    ~Tile() override;

    ::core::fsm::IFSMFactory* factoryRealization = nullptr;

    virtual void initialize(int32_t col, int32_t row, double diameter);
    // dt is in milliseconds; the delays and timers are in seconds.
    void updateLogic(double dt) override;
    virtual void delayedDirectDamage(const DelayDirectDamageParams& params);
    void setRow(int32_t row) override;
    void setCol(int32_t col) override;
    // Hook for derived kinds; a plain tile ignores it.
    virtual void onMoveCompleted(grid::Grid* grid) { (void)grid; }
    void dispose() override;

    void GotoTargetPosition();
    void cageMe();
    void uncageMe();
    void iceMe(bool doAnimateEffects = true);
    void uniceMe();
    void makeIntoPotentialPowerup(uint32_t bits);
    // Every asked bit must be present: with bits 6 set, 2 matches and 10 does not. Asking for 0 is
    // always true.
    bool doHavePowerupType(uint32_t bits) const { return (bits & _powerupTypeBit) == bits; }
    int32_t getPowerupsCountOnTile() const;
    bool isPowerup() const { return _powerupTypeBit > 0; }
    void delayedActivation(double delay, int32_t source);
    void animateAsTileInGroupTooSmallToActivate(int32_t col, int32_t row);
    void animateHighlighting(double delay);
    void hidePowerUpIcon();
    void reshuffled();
    bool highlighted() const { return _highlighted; }
    void setHighlighted(bool v);
    bool triggerEffect() const { return _triggerEffect; }
    void setTriggerEffect(bool v);

    // Motion, carried out by the moving state of the machine.
    void moveHorizontallyStart();
    // A yVel of -1 means keep the current speed and acceleration, so the second argument is then
    // ignored.
    void moveVerticallyStart(double yVel = -1, double yVelAcceleration = -1);
    void doALittleHop();
    bool isInMovingState() const;
    MovingDetails getMovingDetails() const;
    void animateToNewLocationOnShuffleBoard();
    // What a tile view does once per frame: renders the current state while it is active.
    void renderState(base::IViewObject* view, double alpha);

    TileProperties& properties() { return _properties; }
    const TileProperties& properties() const { return _properties; }
    uint32_t powerupTypeBit() const { return _powerupTypeBit; }
    // Stores the bits without an event and even on a caged tile; makeIntoPotentialPowerup differs
    // on both counts.
    void setPowerupTypeBit(uint32_t v) { _powerupTypeBit = v; }
    bool powerupActivated() const { return _powerupActivated; }
    void setPowerupActivated(bool v) { _powerupActivated = v; }
    int32_t previousCol() const { return _previousCol; }
    void setPreviousCol(int32_t v) { _previousCol = v; }
    int32_t previousRow() const { return _previousRow; }
    void setPreviousRow(int32_t v) { _previousRow = v; }
    bool isInGroupForThisAlgorithm() const { return _isInGroupForThisAlgorithm; }
    void setIsInGroupForThisAlgorithm(bool v) { _isInGroupForThisAlgorithm = v; }
    bool didStrengthDecreaseLastTimeITookDamage() const { return _didStrengthDecreaseLastTimeITookDamage; }
    void setDidStrengthDecreaseLastTimeITookDamage(bool v) { _didStrengthDecreaseLastTimeITookDamage = v; }
    uint32_t potentialPowerupTypeBit() const { return _potentialPowerupTypeBit; }
    void setPotentialPowerupTypeBit(uint32_t v) { _potentialPowerupTypeBit = v; }
    int32_t activationSource() const { return _activationSource; }
    int32_t plannedDamageToTake() const { return _plannedDamageToTake; }
    bool isQueuedToTakeDamage() const { return _isQueuedToTakeDamage; }
    double timeUntilTakeDirectDamage() const { return _timeUntilTakeDirectDamage; }
    double timeUntilActivatePowerup() const { return _timeUntilActivatePowerup; }
    double timeUntilActivateSelf() const { return _timeUntilActivateSelf; }
    double targetX() const { return _targetX; }
    double targetY() const { return _targetY; }

    // The tile must already be owned by a shared_ptr: shared_from_this throws otherwise, so
    // neither call works in a constructor.
    std::shared_ptr<Tile> sharedTile() { return std::static_pointer_cast<Tile>(shared_from_this()); }
    std::weak_ptr<Tile> weakTile() { return sharedTile(); }
    // The moving state of the machine, or null before initialisation.
    states::MovingState* movingState() const;

protected:
    // Overrides must clear the planned count, the queue flag and the timer, or updateLogic calls
    // this again on the next tick.
    virtual void takeDamage();
    // {tile: this}
    platform::data::Value tileData();
    void goMoving();

    int32_t _previousCol = -1;
    int32_t _previousRow = -1;
    double _targetX = 0;
    double _targetY = 0;
    // Counts only while _isQueuedToTakeDamage is set; the -1 is just its idle value.
    double _timeUntilTakeDirectDamage = -1;
    uint32_t _powerupTypeBit = 0;
    bool _powerupActivated = false;
    bool _highlighted = false;
    bool _isInGroupForThisAlgorithm = false;
    bool _isQueuedToTakeDamage = false;
    // Hits accepted but not yet taken; takeDamage resets it together with the queue flag.
    int32_t _plannedDamageToTake = 0;
    int32_t _activationSource = 0;
    uint32_t _potentialPowerupTypeBit = 0;
    // Negative is idle for this timer and the next; 0 still counts and runs out on the next tick.
    double _timeUntilActivatePowerup = -1;
    double _timeUntilActivateSelf = -1;
    // True after a hit that reached the strength itself, false after one that only broke a cage or
    // ice.
    bool _didStrengthDecreaseLastTimeITookDamage = false;
    bool _triggerEffect = false;
    TileProperties _properties;

private:
    // Compared, never dereferenced: it tells which machine _movingState was looked up in. Mutable
    // because the lookup sits in a const method.
    mutable const void* _movingStateFsm = nullptr;
    mutable states::MovingState* _movingState = nullptr;
};

}  // namespace zintaro::gameplay::board::tiles

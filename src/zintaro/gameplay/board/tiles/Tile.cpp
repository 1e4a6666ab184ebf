/*
 * Plans hits on a tile, counts them down and carries them out, and hands motion to the moving
 * state. delayedDirectDamage decides whether a hit counts and sets its delay; updateLogic runs the
 * timers and calls takeDamage, which spends the planned hits in one go. Listeners may dispose the
 * tile during a dispatch, which is why the hit and timer code tests _destroyed again before going
 * on. Setting a row or column changes only the target position, not the current one.
 */
#include "zintaro/gameplay/board/tiles/Tile.h"

#include <cstdlib>

#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/board/tiles/states/MovingState.h"
#include "zintaro/gameplay/board/tiles/states/TileFsmConfiguration.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"

namespace zintaro::gameplay::board::tiles {

using platform::data::Value;
using states::MovingState;

Tile::Tile() = default;
Tile::~Tile() = default;

Value Tile::tileData() { return Value::map({{"tile", Value::ref<Tile>(this)}}); }

void Tile::initialize(int32_t col, int32_t row, double diameter) {
    if (factoryRealization) {
        states::TileFsmConfiguration configuration(this);
        _fsm = factoryRealization->createFSM("tile", configuration);
    }
    // The diameter comes first because setCol and setRow multiply by it: column 3 at diameter 40
    // gives a target x of 120.
    setTileDiameter(diameter);
    setCol(col);
    setRow(row);
    _x = col * double(_tileDiameter);
    _y = row * double(_tileDiameter);
    sendRegistryEvent(base::ObjectUpdateEvent::AddObject);
    _properties.relativeSpacesOccupied.clear();
    // Lists the covered cells as offsets from the tile's own cell; width 2 and height 1 give (0,0)
    // and (1,0).
    for (int32_t dx = 0; dx < _properties.gridWidth; ++dx) {
        for (int32_t dy = 0; dy < _properties.gridHeight; ++dy) _properties.relativeSpacesOccupied.push_back({dx, dy});
    }
}

void Tile::updateLogic(double dt) {
    if (_destroyed) return;
    const double s = dt * 0.001;
    // A negative value means idle, so the step that takes the timer below zero also stops it. With
    // 0.1 s and 33 ms ticks the time runs out on the fourth tick.
    if (_timeUntilActivatePowerup >= 0) {
        _timeUntilActivatePowerup -= s;
        // A timer that runs out for the adjacent-powerup source, or without an activated powerup,
        // ends without an event.
        if (_timeUntilActivatePowerup <= 0 && _powerupActivated &&
            _activationSource != utils::BoardHelper::ACTIVATION_SOURCE_ACTIVATE_ADJACENTS_POWERUP) {
            dispatchEventWith(TileEvent::ACTIVATE_POWERUP, false, tileData());
            if (_destroyed) return;
        }
    }
    if (_timeUntilActivateSelf >= 0) {
        _timeUntilActivateSelf -= s;
        if (_timeUntilActivateSelf <= 0) {
            dispatchEventWith(TileEvent::ACTIVATE_SELF, false, tileData());
            if (_destroyed) return;
        }
    }
    BaseTile::updateLogic(s);
    if (_destroyed) return;
    if (_isQueuedToTakeDamage) {
        _timeUntilTakeDirectDamage -= s;
        if (_timeUntilTakeDirectDamage <= 0) takeDamage();
    }
}

void Tile::delayedDirectDamage(const DelayDirectDamageParams& params) {
    dispatchEventWith(TileEvent::HIDE_POWERUP_ICON);
    if (_destroyed) return;
    // Ice takes one hit of its own. Strength 2 with nothing planned lets this hit pass the limit
    // below, and however many hits come while iced, the count never passes 1.
    if (_properties.isIced) {
        _properties.strength = 2;
        _plannedDamageToTake = 0;
    }
    if (_properties.isDestructible && _isQueuedToTakeDamage) return;
    // Hits beyond the remaining strength are dropped: at strength 2 two can be queued and a third
    // is ignored. An accepted later hit replaces the delay of the earlier one, and both land
    // together.
    if (_isQueuedToTakeDamage && _properties.strength - _plannedDamageToTake <= 0) return;
    _plannedDamageToTake += 1;
    _isQueuedToTakeDamage = true;
    // The wave spreads by column plus row distance: a tile at (4,2) hit from (1,1) with 0.05 per
    // cell waits 4 x 0.05 = 0.2 s.
    double delay = params.delayBetweenClearing *
                   double(std::abs(_col - params.startingTileOriginX) + std::abs(_row - params.startingTileOriginY));
    // An override of 0 is valid and lands the hit on the next tick; -1 or less leaves the computed
    // delay.
    if (params.delayValueOverride > -1) delay = params.delayValueOverride;
    // Only a hit that finds the tile at its last strength starts the powerup timer, and its wait
    // is fixed, not tied to the distance.
    if (_properties.strength <= 1 && !_properties.isIced && _powerupActivated && !params.doTriggerPowerupImmediately) {
        _timeUntilActivatePowerup = utils::BoardHelper::EXTRA_TIME_DELAY_FOR_POWERUP_GROUP;
    }
    _timeUntilTakeDirectDamage = delay;
    auto shared = Value::shared(std::make_shared<DelayDirectDamageParams>(params));
    dispatchEventWith(TileEvent::DELAYED_DIRECT_DAMAGE_VISUAL_EFFECTS, false,
                      Value::map({{"tile", Value::ref<Tile>(this)}, {"delay", delay}, {"myExtraDelay", delay}, {"params", shared}}));
    if (_destroyed) return;
    if (params.doTriggerPowerupImmediately && _powerupActivated) {
        dispatchEventWith(TileEvent::ACTIVATE_POWERUP, false, tileData());
        if (_destroyed) return;
    }
    dispatchEventWith(TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE, false,
                      Value::map({{"tile", Value::ref<Tile>(this)},
                                  {"col", _col},
                                  {"row", _row},
                                  {"delay", delay},
                                  {"params", shared}}));
}

// One call removes one layer: a cage first, then ice, then strength. Breaking a cage or ice leaves
// strength 1 whatever was planned, and the strength-decrease flag stays false.
void Tile::takeDamage() {
    _didStrengthDecreaseLastTimeITookDamage = false;
    if (_properties.isCaged) {
        uncageMe();
        _properties.strength = 1;
    } else if (_properties.isIced) {
        uniceMe();
        _properties.strength = 1;
    } else {
        _properties.strength -= _plannedDamageToTake;
        if (_properties.strength > 0) dispatchEventWith(TileEvent::UPDATE_BODY, false, tileData());
        _didStrengthDecreaseLastTimeITookDamage = true;
    }
    if (_destroyed) return;
    // The queue is cleared before TAKE_DIRECT_DAMAGE, so a listener can plan a new hit without it
    // being wiped.
    _plannedDamageToTake = 0;
    _isQueuedToTakeDamage = false;
    _timeUntilTakeDirectDamage = -1;
    dispatchEventWith(TileEvent::TAKE_DIRECT_DAMAGE, false, tileData());
}

// Leaves _y alone: the tile stays where it is until a move or GotoTargetPosition brings it to the
// new row.
void Tile::setRow(int32_t row) {
    _row = row;
    _targetY = row * double(_tileDiameter);
}

void Tile::setCol(int32_t col) {
    _col = col;
    _targetX = col * double(_tileDiameter);
}

void Tile::GotoTargetPosition() {
    _x = _targetX;
    _y = _targetY;
}

void Tile::cageMe() {
    if (!_properties.isCageAllowed) return;
    _properties.isCaged = true;
    dispatchEventWith(TileEvent::CAGED, false, tileData());
}

void Tile::uncageMe() {
    if (!_properties.isCageAllowed) return;
    _properties.isCaged = false;
    dispatchEventWith(TileEvent::UNCAGED, false, tileData());
}

void Tile::iceMe(bool doAnimateEffects) {
    if (_properties.isIced) return;
    _properties.isIced = true;
    dispatchEventWith(TileEvent::ICED, false, Value::map({{"tile", Value::ref<Tile>(this)}, {"doAnimateEffects", doAnimateEffects}}));
}

void Tile::uniceMe() {
    _properties.isIced = false;
    dispatchEventWith(TileEvent::UNICED, false, tileData());
}

void Tile::makeIntoPotentialPowerup(uint32_t bits) {
    if (_properties.isCaged) return;
    _powerupTypeBit = bits;
    dispatchEventWith(TileEvent::POWERUP_BIT_CHANGED, false, tileData());
}

int32_t Tile::getPowerupsCountOnTile() const { return powerups::PowerupsHelper::getPowerupCountFromBit(_powerupTypeBit); }

void Tile::delayedActivation(double delay, int32_t source) {
    _timeUntilActivateSelf = delay;
    _activationSource = source;
}

void Tile::animateAsTileInGroupTooSmallToActivate(int32_t col, int32_t row) {
    // Two columns and one row away gives 0.04 x 3 = 0.12 s.
    const double delay = 0.04 * double(std::abs(_col - col) + std::abs(_row - row));
    dispatchEventWith(TileEvent::ANIMATE_TO_SMALL_TO_ACTIVATE, false, Value::map({{"delay", delay}}));
}

void Tile::animateHighlighting(double delay) {
    dispatchEventWith(TileEvent::ANIMATED_HIGHLIGHT, false, Value::map({{"delay", delay}}));
}

void Tile::hidePowerUpIcon() { dispatchEventWith(TileEvent::HIDE_POWERUP_ICON); }
void Tile::reshuffled() { dispatchEventWith(TileEvent::RESHUFFLED); }

void Tile::setHighlighted(bool v) {
    _highlighted = v;
    dispatchEventWith(TileEvent::HIGHLIGHT);
}

void Tile::setTriggerEffect(bool v) {
    _triggerEffect = v;
    dispatchEventWith(TileEvent::TRIGGER_EFFECT_STATE_CHANGED);
}

MovingState* Tile::movingState() const {
    if (!_fsm) return nullptr;
    // Looked up once: the machine's states live as long as the machine.
    if (_movingStateFsm != _fsm.get()) {
        _movingStateFsm = _fsm.get();
        _movingState = dynamic_cast<MovingState*>(_fsm->getStateByName(MovingState::Name));
    }
    return _movingState;
}

void Tile::goMoving() {
    if (!_fsm) return;
    if (_fsm->getCurrentState() != _fsm->getStateByName(MovingState::Name)) _fsm->goToState(MovingState::Name);
}

void Tile::moveVerticallyStart(double yVel, double yVelAcceleration) {
    // The state gets its speeds and start position before the transition, so enter() finds the
    // position already set.
    if (MovingState* m = movingState()) m->moveVerticallyStart(yVel, yVelAcceleration);
    goMoving();
}

void Tile::moveHorizontallyStart() {
    if (MovingState* m = movingState()) m->moveHorizontallyStart();
    goMoving();
}

void Tile::doALittleHop() {
    if (MovingState* m = movingState()) {
        m->setYVel(-1.5);
        m->setYVelAcceleration(1);
    }
    goMoving();
}

bool Tile::isInMovingState() const {
    if (!_fsm) return false;
    MovingState* m = movingState();
    // Being in the state is not enough: after the first landing bounce, with no slide running,
    // this is already false.
    return m && _fsm->getCurrentState() == m && m->isMoving();
}

MovingDetails Tile::getMovingDetails() const {
    MovingState* m = movingState();
    if (m && _fsm->getCurrentState() == m) return {m->yVel(), m->yVelAcceleration(), true};
    return {};
}

void Tile::animateToNewLocationOnShuffleBoard() {
    if (MovingState* m = movingState()) m->reset();
}

void Tile::renderState(base::IViewObject* view, double alpha) {
    if (!_fsm) return;
    auto* state = dynamic_cast<states::ITileState*>(_fsm->getCurrentState());
    if (state && state->isActive()) state->renderView(view, alpha);
}

void Tile::dispose() {
    if (_destroyed) return;
    _properties.relativeSpacesOccupied.clear();
    // From here isQueuedToTakeDamage() reads true, and takeDamage leaves it so when a listener has
    // disposed the tile.
    _isQueuedToTakeDamage = true;
    sendRegistryEvent(base::ObjectUpdateEvent::RemoveObject);
    dispatchEventWith(TileEvent::DISPOSED);
    BaseTile::dispose();
}

}  // namespace zintaro::gameplay::board::tiles

/*
 * Counts down one pending hit at a time and turns it into the loss of one strength. delayedDamage
 * arms the timer, updateLogic runs it down on millisecond ticks, and takeOneDamage announces the
 * loss. Strength reaching zero is not handled here.
 */
#include "zintaro/gameplay/board/tiles/GlassSpace.h"

#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"

namespace zintaro::gameplay::board::tiles {

void GlassSpace::initialize() { sendRegistryEvent(base::ObjectUpdateEvent::AddObject); }

void GlassSpace::delayedDamage(double delay) {
    // A second hit lands the pending one at once: with strength 2 and hits of 0.1 and 0.3,
    // strength is 1 straight away and 0 after 0.3 s.
    if (_isQueuedToTakeDamage) takeOneDamage();
    _isQueuedToTakeDamage = true;
    _timeUntilTakeDamage = delay;
}

void GlassSpace::updateLogic(double dt) {
    if (!_isQueuedToTakeDamage) return;
    _timeUntilTakeDamage -= dt * 0.001;
    if (_timeUntilTakeDamage <= 0) takeOneDamage();
}

void GlassSpace::takeOneDamage() {
    _strength -= 1;
    dispatchEventWith(events::GameEvent::GLASS_SPACE_TAKE_DAMAGE, false,
                      platform::data::Value::map({{"glassSpace", platform::data::Value::ref<GlassSpace>(this)}}));
    _isQueuedToTakeDamage = false;
    _timeUntilTakeDamage = -1;
    dispatchEventWith(TileEvent::UPDATE_BODY);
}

void GlassSpace::dispose() {
    if (_destroyed) return;
    sendRegistryEvent(base::ObjectUpdateEvent::RemoveObject);
    BaseTile::dispose();
}

}  // namespace zintaro::gameplay::board::tiles

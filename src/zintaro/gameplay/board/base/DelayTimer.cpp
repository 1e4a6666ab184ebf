#include "zintaro/gameplay/board/base/DelayTimer.h"

#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"

namespace zintaro::gameplay::board::base {

DelayTimer::DelayTimer(::core::eventbus::IQovEventBus* bus, double delay, std::function<void()> callback, bool startNow)
    : _callback(std::move(callback)), _delay(delay), _bus(bus), _started(startNow) {
    if (_bus) {
        ObjectUpdateEvent e(ObjectUpdateEvent::AddObject, static_cast<BaseObject*>(this));
        _bus->dispatchEvent(e);
    }
}

DelayTimer::~DelayTimer() {
    // A timer freed before it fired must not stay in the registry.
    if (_bus) dispose();
}

void DelayTimer::updateLogic(double dt) {
    if (_isDone || !_started) return;
    _elapsed += dt;
    if (_elapsed >= _delay) {
        _isDone = true;
        // The callback may create further timers; keep it alive while it runs.
        auto callback = std::move(_callback);
        if (callback) callback();
        dispose();
    }
}

void DelayTimer::dispose() {
    if (_bus) {
        ObjectUpdateEvent e(ObjectUpdateEvent::RemoveObject, static_cast<BaseObject*>(this));
        _bus->dispatchEvent(e);
    }
    _callback = nullptr;
    _bus = nullptr;
}

}  // namespace zintaro::gameplay::board::base

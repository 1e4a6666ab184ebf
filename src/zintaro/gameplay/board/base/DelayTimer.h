#pragma once
#include <functional>

#include "core/eventbus/IQovEventBus.h"
#include "zintaro/gameplay/board/base/BaseObject.h"

namespace zintaro::gameplay::board::base {

// A one-shot timer counted in logic-tick milliseconds. It registers itself
// with the update registry at construction and leaves it when it fires.
class DelayTimer : public BaseObject {
public:
    DelayTimer(::core::eventbus::IQovEventBus* bus, double delay, std::function<void()> callback, bool startNow = true);
    ~DelayTimer() override;

    void start() { _started = true; }
    void reset() {
        _started = false;
        _elapsed = 0;
    }
    void updateLogic(double dt) override;
    bool isDone() const { return _isDone; }
    double elapsed() const { return _elapsed; }
    void dispose();

private:
    std::function<void()> _callback;
    double _delay;
    double _elapsed = 0;
    bool _isDone = false;
    ::core::eventbus::IQovEventBus* _bus;
    bool _started;
};

}  // namespace zintaro::gameplay::board::base

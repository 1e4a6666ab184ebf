#pragma once
#include <cstdint>

namespace core::modules {

// The state of one module; only the registrator writes it.
class ModuleState {
public:
    static constexpr int32_t STATE_CREATED = 0;
    static constexpr int32_t STATE_REGISTRED = 1;
    static constexpr int32_t STATE_INITIALIZING = 2;
    static constexpr int32_t STATE_INITIALIZED = 3;
    static constexpr int32_t STATE_UNREGISTRED = 4;

    int32_t state() const { return _state; }
    // Values other than the five constants are ignored.
    void setState(int32_t value) {
        if (value >= STATE_CREATED && value <= STATE_UNREGISTRED) _state = value;
    }

private:
    int32_t _state = STATE_CREATED;
};

}  // namespace core::modules

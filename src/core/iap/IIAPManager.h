#pragma once
#include <cstdint>
#include <string_view>

#include "core/iap/ICommonIAPFunctionality.h"
#include "platform/events/EventDispatcher.h"

namespace core::iap {

// The in-app purchase service. Every purchase outcome is an IAPEvent on it.
class IIAPManager : public platform::events::EventDispatcher, public ICommonIAPFunctionality {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::iap::IIAPManager";
    // The id of the current mode.
    virtual int32_t getMode() = 0;
};

}  // namespace core::iap

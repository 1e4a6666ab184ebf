#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"

namespace core::ads::heyzap {

// The ad provider: fetch, availability and show by ad type and tag; it
// dispatches HeyzapAdEvent for everything the service reports.
class IHeyzapProvider : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::ads::heyzap::IHeyzapProvider";

    virtual void fetch(int32_t adType, const std::optional<std::string>& tag = std::nullopt) = 0;
    virtual bool isAvailable(int32_t adType, const std::optional<std::string>& tag = std::nullopt) = 0;
    virtual void setUserIdentifier(const std::string& id) = 0;
    virtual void show(int32_t adType, const std::optional<std::string>& tag = std::nullopt) = 0;
    virtual void destroy() = 0;
};

}  // namespace core::ads::heyzap

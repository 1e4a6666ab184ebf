#pragma once
#include <string>

#include "platform/data/Value.h"

namespace tavrin::analytics {

// Tapjoy settings: the SDK key and its start-up options.
class TapjoyInfo {
public:
    TapjoyInfo(std::string sdkKey, platform::data::Value flags) : _sdkKey(std::move(sdkKey)), _flags(std::move(flags)) {}

    const std::string& sdkKey() const { return _sdkKey; }
    const platform::data::Value& flags() const { return _flags; }

private:
    std::string _sdkKey;
    platform::data::Value _flags;
};

}  // namespace tavrin::analytics

#pragma once
#include <optional>
#include <string>

#include "platform/runtime/LaunchParameters.h"

namespace core::data {

using platform::runtime::LaunchParameters;

class ILaunchVars {
public:
    virtual ~ILaunchVars() = default;
    // Takes the runtime's launch parameters and unpacks the pairs of "params".
    virtual void initialize(const LaunchParameters& parameters) = 0;
    // The value for the name; nothing when there is none.
    virtual std::optional<std::string> getData(const std::string& name) = 0;
    // Sets the value only while getData(name) gives nothing or the empty text.
    virtual void overWriteUndefinedVar(const std::string& name, const std::string& value) = 0;
    virtual void setData(const std::string& name, const std::string& value) = 0;
    virtual std::string toString() const = 0;
};

}  // namespace core::data

#pragma once
#include <map>
#include <optional>
#include <string>

namespace core::data {

// The launch parameters the runtime hands the app: names with text values,
// fixed for the run.
using LaunchParameters = std::map<std::string, std::string>;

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

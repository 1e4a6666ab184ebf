/*
 * Looks up launch parameters by name, where a missing name differs from one set to an empty value.
 */
#include "platform/runtime/LaunchParameters.h"

namespace platform::runtime {

std::optional<std::string> LaunchParameters::get(const std::string& name) const {
    auto it = _values.find(name);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

std::string LaunchParameters::text(const std::string& name, const std::string& fallback) const {
    auto it = _values.find(name);
    // The fallback does not replace an empty stored value.
    return it == _values.end() ? fallback : it->second;
}

}  // namespace platform::runtime

#pragma once
#include <map>
#include <optional>
#include <string>

namespace platform::runtime {

// The launch parameters the app was started with (`--param NAME=VALUE`, repeatable;
// a later value for the same name wins).
class LaunchParameters {
public:
    void set(const std::string& name, const std::string& value) { _values[name] = value; }
    bool has(const std::string& name) const { return _values.count(name) != 0; }
    std::optional<std::string> get(const std::string& name) const;
    std::string text(const std::string& name, const std::string& fallback = {}) const;
    const std::map<std::string, std::string>& all() const { return _values; }
    bool empty() const { return _values.empty(); }

private:
    std::map<std::string, std::string> _values;
};

}  // namespace platform::runtime

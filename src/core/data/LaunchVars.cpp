/*
 * Answers lookups of launch variables from two layers: a writable map, and behind it the runtime's
 * parameters. Pairs unpacked by initialize go into the map, which is consulted first and so
 * overrides the runtime's values.
 */
#include "core/data/LaunchVars.h"

#include <vector>

#include "core/data/LaunchVarsConstants.h"

namespace core::data {
namespace {
// Empty pieces are kept: "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}
}  // namespace

void LaunchVars::initialize(const LaunchParameters& parameters) {
    _stage = parameters;
    const auto packed = getData(LaunchVarsConstants::PARAMS);
    if (!packed || packed->empty()) return;
    for (const std::string& piece : split(*packed, ',')) {
        const auto nameValue = split(piece, '=');
        // A piece without "=" splits into one part and has no value to store.
        if (nameValue.size() < 2) continue;
        setData(nameValue[0], nameValue[1]);
    }
}

std::optional<std::string> LaunchVars::getData(const std::string& name) {
    auto held = _dict.find(name);
    // An empty held value counts as missing, so a pair such as "x=" gives way to a launch
    // parameter x that has text.
    if (held == _dict.end() || held->second.empty()) {
        const auto given = _stage.get(name);
        if (given && !given->empty()) {
            // The value found is copied into the map, so it can still be read after destroy has
            // dropped the runtime's table.
            _dict[name] = *given;
            held = _dict.find(name);
        }
    }
    if (held == _dict.end()) return std::nullopt;
    return held->second;
}

void LaunchVars::overWriteUndefinedVar(const std::string& name, const std::string& value) {
    const auto current = getData(name);
    if (!current || current->empty()) setData(name, value);
}

void LaunchVars::setData(const std::string& name, const std::string& value) { _dict[name] = value; }

std::string LaunchVars::toString() const {
    std::string out;
    // Walks the runtime's table only; values set through setData are not listed.
    for (const auto& [name, value] : _stage.all()) out += "   launch var : " + name + "  =  " + value + "\n";
    return out;
}

void LaunchVars::destroy() { _stage = LaunchParameters(); }

}  // namespace core::data

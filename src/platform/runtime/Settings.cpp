/*
 * Turns JSON text into a flat map of string keys to string values and answers look-ups from it.
 * Loading runs from loadWithOverride through load to parse, and the override is merged over the
 * package's values, so the last writer of a key wins. Secret marks live in a set apart from the
 * values. Parsing makes none, so a key has to be marked before describe hides its value.
 */
#include "platform/runtime/Settings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"

namespace platform::runtime {

Settings Settings::parse(const std::string& json, const std::string& fileName) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw SettingsError("settings file " + fileName + " is not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw SettingsError("settings file " + fileName + " must hold a JSON object of key/value pairs");
    Settings settings;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        // A null in the override file cannot clear a key of the package: the key is left out here,
        // merge does not see it and the earlier value stays. An empty string does replace it.
        if (v.is_null()) continue;
        if (v.is_object() || v.is_array()) {
            throw SettingsError("settings file " + fileName + ": the value of \"" + it.key() +
                                "\" must be a text, number or flag");
        }
        // A string is stored without its quotes; for the rest dump gives the JSON text, so 30 is
        // kept as "30" and true as "true".
        settings._values[it.key()] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    return settings;
}

Settings Settings::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SettingsError("cannot read settings file " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}

Settings Settings::loadWithOverride(const std::string& packageFile, const std::string& overridePath) {
    Settings settings;
    if (std::filesystem::exists(packageFile)) {
        settings = load(packageFile);
    } else {
        log::warning("runtime", "no settings file " + packageFile + "; every setting takes its default");
    }
    if (!overridePath.empty()) settings.merge(load(overridePath));
    return settings;
}

void Settings::merge(const Settings& other) {
    for (const auto& [k, v] : other._values) _values[k] = v;
    // Marks only add up: a key marked on either side stays secret, whichever side its value came
    // from.
    _secret.insert(other._secret.begin(), other._secret.end());
}

std::optional<std::string> Settings::get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

std::string Settings::text(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

std::vector<std::string> Settings::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : _values) out.push_back(k);
    return out;
}

std::string Settings::describe(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return key + " (not set)";
    if (isSecret(key)) return key + (it->second.empty() ? " (secret, empty)" : " (secret, set)");
    return key + "=" + it->second;
}

}  // namespace platform::runtime

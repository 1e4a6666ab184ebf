#pragma once
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::runtime {

// A settings file that cannot be read or is not a JSON object of values; the
// message names the file and the fault.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The keys, ids, tokens and URLs the game is configured with: `settings.json`
// in the package, its keys overridden by those of `--settings FILE`. Values are
// texts; numbers and flags in the file read as their JSON text, null as absent.
// Keys marked secret never show their value in describe().
class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.json";

    // Throws SettingsError.
    static Settings parse(const std::string& json, const std::string& fileName);
    static Settings load(const std::string& path);
    // The package's settings.json (absent: no settings, with a log line), then
    // `overridePath` (when not empty; it must exist). Throws SettingsError.
    static Settings loadWithOverride(const std::string& packageFile, const std::string& overridePath);

    // Keys of `other` replace these.
    void merge(const Settings& other);

    bool has(const std::string& key) const { return _values.count(key) != 0; }
    std::optional<std::string> get(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    void set(const std::string& key, const std::string& value) { _values[key] = value; }
    std::vector<std::string> keys() const;
    size_t size() const { return _values.size(); }

    void markSecret(const std::string& key) { _secret.insert(key); }
    bool isSecret(const std::string& key) const { return _secret.count(key) != 0; }
    // "key=value" for the log; a secret shows only whether it is set.
    std::string describe(const std::string& key) const;

private:
    std::map<std::string, std::string> _values;
    std::set<std::string> _secret;
};

}  // namespace platform::runtime

#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/StandinOutcome.h"

namespace platform::native {

// The outcomes the stand-ins give, per extension and operation, and their
// numeric settings. Read from `standins.json` in the data folder, e.g.
//   {"billing": {"consume": "delay:1500", "purchase": ["fail:card declined", "ok"]},
//    "ads": {"fetchDelayMs": 800}}
// A text is one outcome for every call; a list is used in turn, its last entry
// then for every later call; a number is a setting. Tests set them directly.
// An operation without an entry answers "ok".
class StandinScript {
public:
    // A missing file gives the empty script. A file that is no JSON object of
    // objects is logged (naming the file) and ignored; a bad entry in it is
    // logged and skipped, the rest is kept.
    static StandinScript load(const std::string& path);
    static StandinScript parse(std::string_view json, const std::string& fileName);

    void set(std::string_view extension, std::string_view operation, std::vector<StandinOutcome> outcomes);
    // Throws std::invalid_argument for a text that names no outcome.
    void set(std::string_view extension, std::string_view operation, std::string_view outcome);
    void setNumber(std::string_view extension, std::string_view key, double value);

    // The outcome for the next call of the operation.
    StandinOutcome next(std::string_view extension, std::string_view operation);
    double number(std::string_view extension, std::string_view key, double fallback) const;

private:
    struct Entry {
        std::vector<StandinOutcome> outcomes;
        size_t used = 0;
    };
    static std::string key(std::string_view extension, std::string_view operation);
    std::map<std::string, Entry, std::less<>> _entries;
    std::map<std::string, double, std::less<>> _numbers;
};

}  // namespace platform::native

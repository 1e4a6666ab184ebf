#pragma once
// The maintainers' client: runs a plan of cluster operations on real web
// services against a common-service URL and prints, one JSON line each,
// every service event {"t", "event", "data"} and every callback
// {"t", "step", "result"}.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Value.h"

namespace webservice {

struct CallOptions {
    std::string url;
    // Service parameter keys set from the command line ("--param KEY=VALUE").
    std::vector<std::pair<std::string, std::string>> params;
    std::string settingsFile;
    double flushSeconds = 1;
    std::optional<int64_t> watchdogTimeoutMs;
    int64_t timeoutMs = 60000;
};

class CallRunner {
public:
    using Output = std::function<void(const platform::data::Value& line)>;

    // The plan's fault, naming the step, or empty when it can run. Operations
    // are checked by name and their arguments by type.
    static std::string validate(const platform::data::Value& plan);

    CallRunner(CallOptions options, platform::data::Value plan, Output output);
    // Waits for the first server-time answer, runs the plan, waits for every
    // callback, then destroys the services (at the time-out at the latest).
    // Returns 0, or 1 with `error` set when a step could not be made.
    int run(std::string* error = nullptr);

private:
    CallOptions _options;
    platform::data::Value _plan;
    Output _output;
};

}  // namespace webservice

#pragma once

namespace core::data {

struct LaunchVarsConstants {
    static constexpr const char* TELEMETRICS_SESSION_KEY = "TelemetricsSessionKey";
    // A launch parameter packing further name=value pairs, comma-separated.
    static constexpr const char* PARAMS = "params";
};

}  // namespace core::data

/*
 * Holds the application-wide constants and two switches that can be changed at run time.
 */
#pragma once
#include <string_view>

namespace zintaro::game::settings {

class ApplicationConstants {
public:
    // Every member is static, so no object of this class can be made.
    ApplicationConstants() = delete;
    static constexpr std::string_view AppVersion = "1.14.1";
    // As inline variables, these two exist once for the whole program: a change made in one source
    // file is seen in all.
    static inline bool SecureView = false;
    static inline bool WebMode = false;
    static constexpr std::string_view PROVIDER = "App";
    static constexpr std::string_view INVENTORY_TYPE_MOVES = "Moves";
    // Base addresses of the analytics server; the analytics settings may override them.
    static constexpr std::string_view SecureTavrinServerUrl = "https://telemetry.zintaro.invalid/";
    static constexpr std::string_view TavrinServerUrl = "http://telemetry.zintaro.invalid/";
    static constexpr std::string_view AppID = "1f2e3d4c-5b6a-4789-8a0b-c1d2e3f40516";
    static constexpr std::string_view HostID = "9a8b7c6d-5e4f-4a3b-9c2d-1e0f2a3b4c5d";
};

}  // namespace zintaro::game::settings

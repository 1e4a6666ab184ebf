#pragma once
#include <string_view>

namespace util {

// Parameter keys shared by several modules.
struct CommonContextParams {
    static constexpr std::string_view PARAM_BASE_URL = "baseurl";
    static constexpr std::string_view PARAM_SERVICE_PARAMS = "serviceparams";
    // The native stage, written by the application before the modules start.
    static constexpr std::string_view PARAM_STAGE = "stage";
};

}  // namespace util

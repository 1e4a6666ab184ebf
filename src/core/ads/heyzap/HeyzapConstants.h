/*
 * Names the ad type numbers by which the provider chooses between the service's two ad objects.
 */
#pragma once
#include <cstdint>

namespace core::ads::heyzap {

struct HeyzapConstants {
    static constexpr int32_t AD_TYPE_INTERSTITIAL = 1;
    static constexpr int32_t AD_TYPE_INCENTIVIZED = 2;
};

}  // namespace core::ads::heyzap

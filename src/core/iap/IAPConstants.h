/*
 * Fixes the numbers that select a purchase mode; zero is not among them.
 */
#pragma once
#include <cstdint>

namespace core::iap {

// Purchase mode ids.
struct IAPConstants {
    static constexpr int32_t MODE_ONLINE_PROCESSING = 1;
    static constexpr int32_t MODE_TEST_SUCCESS = 4;
    static constexpr int32_t MODE_TEST_FAIL = 8;
};

}  // namespace core::iap

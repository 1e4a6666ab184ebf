#pragma once
// This test program replaces the global operator new: every allocation made
// through it (every container, string, std::function and shared object of
// ours) is counted while counting is on, on the main thread.
#include <cstddef>
#include <cstdint>

namespace allocations {

void startCounting();
// The allocations since startCounting, and counting off.
uint64_t stopCounting();

}  // namespace allocations

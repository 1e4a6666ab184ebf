#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform::io {

// What a load reports, always on later turns of the main loop: progress
// (bytes read so far, file size) any number of times, then exactly one of
// completion or error. The error text names the file and the fault.
template <class T>
struct LoadHandlers {
    std::function<void(T)> onComplete;
    std::function<void(const std::string& error)> onError;
    std::function<void(std::uint64_t loaded, std::uint64_t total)> onProgress;
};

}  // namespace platform::io

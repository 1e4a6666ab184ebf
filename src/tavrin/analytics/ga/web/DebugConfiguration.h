#pragma once
#include <string_view>

namespace tavrin::analytics::ga::web {

// The tracker's own trace: off unless turned on; on, every step of a hit is
// a line of the info log.
struct DebugConfiguration {
    bool active = false;
    // Also the fields of every hit.
    bool verbose = false;

    void trace(std::string_view line) const;
};

}  // namespace tavrin::analytics::ga::web

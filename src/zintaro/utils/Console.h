#pragma once
#include <string_view>

namespace zintaro::utils {

// Trace calls of the gameplay states; the lines go nowhere.
class Console {
public:
    static void log(std::string_view) {}
};

}  // namespace zintaro::utils

#pragma once
#include <string_view>

namespace platform::scene {

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// "hover", "began", "moved", "stationary", "ended".
std::string_view touchPhaseName(TouchPhase phase);

}  // namespace platform::scene

#pragma once
#include <string_view>

namespace core::sounds {

// How a variant group picks its next variant.
struct PlayBehavior {
    static constexpr std::string_view SHUFFLE = "shuffle";
    static constexpr std::string_view SEQUENCE = "sequence";
    static constexpr std::string_view RANDOM = "random";
    static constexpr std::string_view NONE = "none";
};

}  // namespace core::sounds

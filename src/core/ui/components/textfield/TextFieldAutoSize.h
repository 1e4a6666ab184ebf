#pragma once
#include <string_view>

namespace core::ui::components::textfield {

// How a text field grows to fit its text.
struct TextFieldAutoSize {
    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view HORIZONTAL = "horizontal";
    static constexpr std::string_view VERTICAL = "vertical";
    static constexpr std::string_view BOTH_DIRECTIONS = "bothDirections";
};

}  // namespace core::ui::components::textfield

#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace core::app {
class IApplicationContext;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace platform::scene {
class DisplayObjectContainer;
}

namespace zintaro::game::panels {

// The texts the end-of-level boxes lay out: localised strings, and labels on
// buttons that move with their button.
class BoxText {
public:
    BoxText() = delete;

    // The text of the string id in the current language (line breaks
    // expanded), or the empty text without a table or entry.
    static std::string localized(::core::app::IApplicationContext& context, const std::string& id);
    // A centred label of `width` x `height` (texture pixels, in the button's
    // own coordinates) on the middle of the button, shrunk to fit when asked,
    // taking no touches, named `name`, added to the button.
    static std::shared_ptr<::core::ui::components::textfield::QovTextField> labelOn(
        platform::scene::DisplayObjectContainer& button, const std::string& text, std::string_view font, float width,
        float height, float fontSize, bool shrinkToFit, const std::string& name);
};

}  // namespace zintaro::game::panels

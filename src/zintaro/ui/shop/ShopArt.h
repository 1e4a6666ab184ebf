#pragma once
// Pieces the shop's buttons and popups share: atlas regions looked up with a
// log line when missing, and a bitmap-font text over a dark copy of itself a
// little lower, as a shadow.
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
class Button;
class DisplayObjectContainer;
}
namespace platform::texture {
class Texture;
}

namespace zintaro::ui::shop {

struct ShadowedText {
    std::shared_ptr<core::ui::components::textfield::QovTextField> text, shadow;
};

class ShopArt {
public:
    static constexpr uint32_t SHADOW_COLOR = 0xFF3A2410;  // opaque, ARGB
    static constexpr double SHADOW_ALPHA = 0.8;
    // The shadow's drop, in design pixels.
    static constexpr double SHADOW_DROP = 3;

    // The region of the loaded atlases, or null with one error line naming it and `who`.
    static std::shared_ptr<platform::texture::Texture> region(core::app::IApplicationContext& context,
                                                              const std::string& name, std::string_view who);
    // A two-state button of the regions `up` and `down`, its pivot at the
    // centre of the up state; null (with the region's error line) without `up`.
    static std::shared_ptr<platform::scene::Button> centredButton(core::app::IApplicationContext& context,
                                                                  const std::string& up, const std::string& down,
                                                                  std::string_view who);
    // A text in the box (x, y, width, height) of the container, white, not
    // touchable, above its shadow; `align` is the horizontal alignment.
    static ShadowedText shadowedText(platform::scene::DisplayObjectContainer& into, double x, double y, double width,
                                     double height, const std::string& text, std::string_view font, double size,
                                     std::string_view align = "center");
};

}  // namespace zintaro::ui::shop

#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}

namespace core::ui::guiSystem {

// A named display container built from a layout element; the base of the
// image, text and button controls.
class Control : public platform::scene::Sprite {
public:
    static constexpr std::string_view ON_INPUT_CLICKED = "ON_INPUT_CLICKED";

    Control(std::string_view name, app::IApplicationContext& context,
            std::shared_ptr<platform::scene::Image> focusImage = nullptr);

    // Shows (on top) or hides the focus image; nothing without one.
    void focused(bool on);
    // The first direct child that is a Control with this name, or null.
    Control* getChildControl(std::string_view name) const;
    // Passes the step to the direct child controls, in child order.
    virtual void updateLogic(double timeStep);
    // Removes every child (without disposing it) and drops the focus image.
    virtual void destroy();
    // A copy (of the children too when deep); a plain control gives null.
    virtual std::shared_ptr<Control> clone(app::IApplicationContext& context, bool deep);

protected:
    // Position, scale and rotation from source to target.
    static void shallowCopy(const platform::scene::DisplayObject& source, platform::scene::DisplayObject& target);
    // Clones of the source's direct child controls, added to the target.
    static void deepCopy(const platform::scene::DisplayObjectContainer& source,
                         platform::scene::DisplayObjectContainer& target, app::IApplicationContext& context);
    // Sends ON_INPUT_CLICKED on the bus's general channel, topic the control's name.
    void onInputClicked();

    eventbus::IQovEventBus* _eventBus;
    std::shared_ptr<platform::scene::Image> _focusStateSprite;
};

}  // namespace core::ui::guiSystem

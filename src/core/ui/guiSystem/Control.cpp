/*
 * Gives layout controls their common behaviour: focus display, lookup by name, updates, copying
 * and click events. Child controls are recognised by dynamic_cast, so other display objects among
 * the children are passed over. The event bus is fetched once, at construction, and a click goes
 * out on it with the control's name as topic.
 */
#include "core/ui/guiSystem/Control.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/ui/guiSystem/events/UIMouseEvent.h"

namespace core::ui::guiSystem {

Control::Control(std::string_view name, app::IApplicationContext& context,
                 std::shared_ptr<platform::scene::Image> focusImage)
    : _eventBus(context.getRealization<eventbus::IQovEventBus>()), _focusStateSprite(std::move(focusImage)) {
    setName(name);
    // Starts unfocused by taking the image out of any parent it already has.
    if (_focusStateSprite) focused(false);
}

void Control::focused(bool on) {
    if (!_focusStateSprite) return;
    if (on) addChild(_focusStateSprite);
    else _focusStateSprite->removeFromParent();
}

Control* Control::getChildControl(std::string_view name) const {
    for (const auto& child : children())
        if (auto* c = dynamic_cast<Control*>(child.get()); c && c->name() == name) return c;
    return nullptr;
}

void Control::updateLogic(double timeStep) {
    // A copy of the list, because a child's update may add or remove children and would invalidate
    // iterators into the live one.
    auto snapshot = children();
    for (const auto& child : snapshot)
        if (auto* c = dynamic_cast<Control*>(child.get())) c->updateLogic(timeStep);
}

void Control::destroy() {
    removeChildren();
    _focusStateSprite.reset();
}

std::shared_ptr<Control> Control::clone(app::IApplicationContext& context, bool deep) {
    (void)context;
    (void)deep;
    return nullptr;
}

void Control::shallowCopy(const platform::scene::DisplayObject& source, platform::scene::DisplayObject& target) {
    target.setPosition(source.x(), source.y());
    target.setScaleX(source.scaleX());
    target.setScaleY(source.scaleY());
    target.setRotation(source.rotation());
}

void Control::deepCopy(const platform::scene::DisplayObjectContainer& source,
                       platform::scene::DisplayObjectContainer& target, app::IApplicationContext& context) {
    // Copied so that adding to the target cannot disturb the loop. A child whose clone gives null,
    // as a plain control's does, is left out with its whole subtree.
    auto snapshot = source.children();
    for (const auto& child : snapshot)
        if (auto* c = dynamic_cast<Control*>(child.get()))
            if (auto copy = c->clone(context, true)) target.addChild(copy);
}

void Control::onInputClicked() {
    // Without a bus the click is dropped silently.
    if (!_eventBus) return;
    events::UIMouseEvent event(ON_INPUT_CLICKED);
    _eventBus->dispatchEvent(event, name());
}

}  // namespace core::ui::guiSystem

/*
 * Pairs a set of interchangeable looks with a label inside one contents sprite. Touches reach the
 * private look methods, which switch the shown look and the press and hover flags together; the
 * public look setters can also swap the shown one. Text settings pass straight to the label.
 */
#pragma once
#include <memory>
#include <string>

#include "core/ui/guiSystem/Control.h"
#include "core/ui/guiSystem/button/ButtonLabel.h"
#include "platform/scene/Rectangle.h"
#include "platform/scene/TextField.h"

namespace core::ui::guiSystem {

// A button whose looks are whole containers (up, pressed, hover), with an
// optional label. Without a pressed look the up look shrinks to 0.9 about its
// centre while pressed or hovered. The finger may wander 50 points beyond the
// unpressed bounds before the press is given up; a release while pressed and
// inside dispatches the bubbling "triggered".
class UICustomButton : public Control {
public:
    // Counted in global coordinates and checked on moves and on the release: an unscaled 200 by
    // 100 button at the origin keeps its press for x from -50 to 250.
    static constexpr float MAX_DRAG_DIST = 50;

    // Throws std::invalid_argument "Texture cannot be null" without an up look.
    UICustomButton(std::string_view name, app::IApplicationContext& context,
                   std::shared_ptr<platform::scene::DisplayObject> upState, std::string_view text = "",
                   std::shared_ptr<platform::scene::DisplayObject> downState = nullptr,
                   std::shared_ptr<platform::scene::DisplayObject> hoverState = nullptr,
                   std::shared_ptr<platform::scene::Image> focusImage = nullptr);

    float scaleWhenDown() const { return _scaleWhenDown; }
    // Read at the next hover or pressed look; a look already shown keeps its scale.
    void setScaleWhenDown(float s) { _scaleWhenDown = s; }
    float alphaWhenDisabled() const { return _alphaWhenDisabled; }
    // Takes effect at the next change to disabled, since setEnabled is what applies it.
    void setAlphaWhenDisabled(float a) { _alphaWhenDisabled = a; }
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool isDown() const { return _isDown; }
    bool isHovered() const { return _isHovered; }

    std::string text() const { return _label.text(); }
    // The contents sprite is dereferenced here, so it must exist first; the constructor creates it
    // before setting any text.
    void setText(std::string_view text) { _label.setText(text, *_contents); }
    std::string fontName() const { return _label.fontName(); }
    void setFontName(std::string_view name) { _label.setFontName(name); }
    float fontSize() const { return _label.fontSize(); }
    void setFontSize(float size) { _label.setFontSize(size); }
    uint32_t fontColor() const { return _label.fontColor(); }
    void setFontColor(uint32_t color) { _label.setFontColor(color); }
    bool fontBold() const { return _label.fontBold(); }
    void setFontBold(bool bold) { _label.setFontBold(bold); }
    std::string textVAlign() const { return _label.vAlign(); }
    void setTextVAlign(std::string_view align) { _label.setVAlign(align); }
    std::string textHAlign() const { return _label.hAlign(); }
    void setTextHAlign(std::string_view align) { _label.setHAlign(align); }
    platform::scene::Rectangle textBounds() const { return _label.bounds(); }
    void setTextBounds(const platform::scene::Rectangle& bounds) { _label.setBounds(bounds); }
    bool handCursor() const { return _useHandCursor; }
    void setHandCursor(bool on) { _useHandCursor = on; }

    const std::shared_ptr<platform::scene::DisplayObject>& upState() const { return _upState; }
    // Null is ignored, so there is always an up look to fall back to.
    void setUpState(std::shared_ptr<platform::scene::DisplayObject> look);
    const std::shared_ptr<platform::scene::DisplayObject>& downState() const { return _downState; }
    void setDownState(std::shared_ptr<platform::scene::DisplayObject> look);
    const std::shared_ptr<platform::scene::DisplayObject>& hoverState() const { return _hoverState; }
    void setHoverState(std::shared_ptr<platform::scene::DisplayObject> look);
    platform::scene::Sprite* contents() const { return _contents.get(); }
    platform::scene::DisplayObject* currentLook() const { return _current.get(); }

    void destroy() override;
    void dispose() override;

private:
    void onTouch(platform::events::Event& event);
    void onRemovedFromStage(platform::events::Event& event);
    void showLook(const std::shared_ptr<platform::scene::DisplayObject>& look);
    void hoverLook();
    void pressedLook();
    void upLook();
    void resetLook();
    platform::scene::Rectangle unpressedBounds() const;

    // These may share one object: with only an up look given, all of them do after construction,
    // and showLook then has nothing to swap.
    std::shared_ptr<platform::scene::DisplayObject> _upState, _downState, _hoverState, _current;
    std::shared_ptr<platform::scene::Sprite> _contents;
    // An empty area until the constructor knows the up look's size and replaces the label.
    button::ButtonLabel _label{platform::scene::Rectangle{}};
    // Set by the constructor: 1 with a pressed look of its own, otherwise 0.9.
    float _scaleWhenDown;
    float _alphaWhenDisabled = 0.5f;
    bool _enabled = true;
    // Never true together with _isHovered: a look method that sets one clears the other.
    bool _isDown = false;
    bool _isHovered = false;
    bool _useHandCursor = true;
};

}  // namespace core::ui::guiSystem

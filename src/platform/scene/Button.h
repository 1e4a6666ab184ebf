#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

namespace platform::scene {

class TouchEvent;

// A two-state image button: the up texture, and the down texture while a
// touch that began on it is held (without one, the up texture shrunk to 0.9
// about the centre). A release while pressed dispatches the bubbling
// "triggered"; a touch moved more than 50 points beyond the unpressed bounds
// gives up the press, and so does leaving the stage. Disabled, it is drawn at
// alphaWhenDisabled and ignores touches.
// An optional label in a system font lies centred on it.
class Button : public DisplayObjectContainer {
public:
    static constexpr float MAX_DRAG_DIST = 50;

    // Throws std::invalid_argument "Texture cannot be null" without an up texture.
    explicit Button(std::shared_ptr<texture::Texture> upState, std::string_view text = "",
                    std::shared_ptr<texture::Texture> downState = nullptr);

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool isDown() const { return _down; }
    float scaleWhenDown() const { return _scaleWhenDown; }
    void setScaleWhenDown(float s) { _scaleWhenDown = s; }
    float alphaWhenDisabled() const { return _alphaWhenDisabled; }
    void setAlphaWhenDisabled(float a);
    const std::shared_ptr<texture::Texture>& upState() const { return _up; }
    void setUpState(std::shared_ptr<texture::Texture> t);
    const std::shared_ptr<texture::Texture>& downState() const { return _downTex; }
    void setDownState(std::shared_ptr<texture::Texture> t);

    // The label ("" removes it); made on first need, the size of the up texture.
    std::string text() const;
    void setText(std::string_view text);
    TextField* label() const { return _label.get(); }

    void dispose() override;

private:
    void onTouch(events::Event& e);
    void onRemovedFromStage(events::Event& e);
    // The bounds on the stage as the button lies when not pressed.
    Rectangle unpressedBounds() const;
    void showUp();
    void showDown();
    TextField& ensureLabel();

    std::shared_ptr<texture::Texture> _up, _downTex;
    std::shared_ptr<Sprite> _contents;
    std::shared_ptr<Image> _background;
    std::shared_ptr<TextField> _label;
    float _scaleWhenDown;
    float _alphaWhenDisabled = 0.5f;
    bool _enabled = true;
    bool _down = false;
};

}  // namespace platform::scene

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/guiSystem/button/ButtonLabel.h"
#include "platform/scene/Image.h"
#include "platform/scene/Rectangle.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"
#include "platform/texture/Texture.h"

namespace core::ui::guiSystem::button {

// A button drawn from textures: up, and optionally over (hover) and down
// (pressed), with an optional one-line label in a system font. It follows a
// single touch: pressed while the finger is down (the down texture, or the
// contents shrunk by scaleWhenDown about the centre), given up once the finger
// is more than 50 points beyond its unpressed bounds, and a release while
// pressed (or hovered) dispatches the bubbling "triggered". Disabled, it
// ignores touches and draws its contents at alphaWhenDisabled.
class QovButton : public platform::scene::Sprite {
public:
    static constexpr unsigned UP_STATE = 0;
    static constexpr unsigned OVER_STATE = 1;
    static constexpr unsigned DOWN_STATE = 2;

    // Throws std::invalid_argument "Texture cannot be null" without an up texture.
    explicit QovButton(std::shared_ptr<platform::texture::Texture> upState, std::string_view text = "",
                       std::shared_ptr<platform::texture::Texture> overState = nullptr,
                       std::shared_ptr<platform::texture::Texture> downState = nullptr);

    // Shows a state (a wrapping control may drive the look itself).
    void setContents(unsigned state);
    unsigned state() const { return _state; }

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    const std::shared_ptr<platform::texture::Texture>& upState() const { return _upState; }
    void setUpState(std::shared_ptr<platform::texture::Texture> texture);
    const std::shared_ptr<platform::texture::Texture>& downState() const { return _downState; }
    void setDownState(std::shared_ptr<platform::texture::Texture> texture);
    const std::shared_ptr<platform::texture::Texture>& overState() const { return _overState; }
    void setOverState(std::shared_ptr<platform::texture::Texture> texture);
    float scaleWhenDown() const { return _scaleWhenDown; }
    void setScaleWhenDown(float s) { _scaleWhenDown = s; }
    float alphaWhenDisabled() const { return _alphaWhenDisabled; }
    void setAlphaWhenDisabled(float a) { _alphaWhenDisabled = a; }

    // The label ("" when there is none). Setting "" removes it from the
    // contents; the button keeps it for later.
    std::string text() const { return _label.text(); }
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
    // Where the label lies in the contents' coordinates (copies).
    platform::scene::Rectangle textBounds() const { return _label.bounds(); }
    void setTextBounds(const platform::scene::Rectangle& bounds) { _label.setBounds(bounds); }
    bool handCursor() const { return _handCursor; }
    void setHandCursor(bool on);

    platform::scene::TextField* label() const { return _label.field(); }
    platform::scene::Sprite* contents() const { return _contents.get(); }
    platform::scene::Image* background() const { return _background.get(); }

    void dispose() override;

private:
    void onTouch(platform::events::Event& event);
    void onRemovedFromStage(platform::events::Event& event);
    void showTexture(const std::shared_ptr<platform::texture::Texture>& texture);
    platform::scene::Rectangle unpressedBounds() const;

    std::shared_ptr<platform::texture::Texture> _upState, _overState, _downState;
    std::shared_ptr<platform::scene::Sprite> _contents;
    std::shared_ptr<platform::scene::Image> _background;
    float _scaleWhenDown;
    float _alphaWhenDisabled = 0.5f;
    bool _enabled = true;
    unsigned _state = UP_STATE;
    bool _handCursor = true;
    ButtonLabel _label;
};

}  // namespace core::ui::guiSystem::button

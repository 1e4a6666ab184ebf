#pragma once
#include <memory>
#include <optional>

#include "core/ui/guiSystem/Control.h"
#include "core/ui/guiSystem/UITextFormat.h"
#include "core/ui/guiSystem/button/QovButton.h"
#include "core/ui/guiSystem/buttonColliders/BaseCollider.h"

namespace core::ui::guiSystem {

// A control over a textured button. Its "triggered" bubbles to the control
// and its ancestors. With a custom hit shape (addCircleCollider), only touches
// inside the shape press and trigger it.
class UIButton : public Control {
public:
    // The hover texture defaults to the pressed one.
    UIButton(std::string_view name, app::IApplicationContext& context,
             std::shared_ptr<platform::texture::Texture> upTexture,
             std::shared_ptr<platform::texture::Texture> pressedTexture = nullptr,
             const std::optional<UITextFormat>& format = std::nullopt,
             std::shared_ptr<platform::scene::Image> focusImage = nullptr,
             std::shared_ptr<platform::texture::Texture> hoverTexture = nullptr);

    void setText(std::string_view text) { _button->setText(text); }
    std::string text() const { return _button->text(); }
    bool enabled() const { return _button->enabled(); }
    void setEnabled(bool enabled) { _button->setEnabled(enabled); }
    float alphaWhenDisabled() const { return _button->alphaWhenDisabled(); }
    void setAlphaWhenDisabled(float a) { _button->setAlphaWhenDisabled(a); }
    const std::shared_ptr<platform::texture::Texture>& upState() const { return _button->upState(); }
    void setUpState(std::shared_ptr<platform::texture::Texture> t) { _button->setUpState(std::move(t)); }
    button::QovButton* button() const { return _button.get(); }
    const buttonColliders::BaseCollider* customCollider() const { return _customCollider.get(); }

    // A circle of that radius centred on (width / 2, height / 2) becomes the
    // hit shape; the disabled look becomes the up look, no hand cursor.
    void addCircleCollider(float radius);
    void addCustomCollider(std::shared_ptr<buttonColliders::BaseCollider> collider);

    void destroy() override;
    std::shared_ptr<Control> clone(app::IApplicationContext& context, bool deep) override;

protected:
    virtual void onButtonClicked(platform::events::Event& event) { (void)event; }

    std::shared_ptr<button::QovButton> _button;
    std::shared_ptr<buttonColliders::BaseCollider> _customCollider;
    bool _isDown = false;
    bool _isHovered = false;

private:
    void onTouch(platform::events::Event& event);
    void hoverMode();
    void downMode();
    void upMode();
};

}  // namespace core::ui::guiSystem

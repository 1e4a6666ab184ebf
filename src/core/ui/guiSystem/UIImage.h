#pragma once
#include "core/ui/guiSystem/Control.h"

namespace core::ui::guiSystem {

// A control showing one image.
class UIImage : public Control {
public:
    UIImage(std::string_view name, app::IApplicationContext& context, std::shared_ptr<platform::scene::Image> image,
            std::shared_ptr<platform::scene::Image> focusImage = nullptr);

    // false until first set; true puts the image on top again, false removes it.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    const std::shared_ptr<platform::scene::Image>& image() const { return _imageSprite; }
    void setImage(std::shared_ptr<platform::scene::Image> image);

    std::shared_ptr<Control> clone(app::IApplicationContext& context, bool deep) override;

protected:
    std::shared_ptr<platform::scene::Image> _imageSprite;
    bool _enabled = false;
};

}  // namespace core::ui::guiSystem

#pragma once
#include "core/ui/guiSystem/Control.h"
#include "core/ui/guiSystem/UITextFormat.h"
#include "platform/scene/TextField.h"

namespace core::ui::guiSystem {

// A control with one system-font text field centred on its origin. Carriage
// returns in the text break lines, as line feeds do.
class UIText : public Control {
public:
    UIText(std::string_view name, const UITextFormat& format, app::IApplicationContext& context,
           std::shared_ptr<platform::scene::Image> focusImage = nullptr);

    void setText(std::string_view text);
    std::string text() const;
    // The text read as a number cut toward zero (0 for a text that is none);
    // writing shows the decimal form.
    int intFormatText() const;
    void setIntFormatText(int value);
    const std::shared_ptr<platform::scene::TextField>& textfield() const { return _textField; }
    void setTextfield(std::shared_ptr<platform::scene::TextField> field);
    const UITextFormat& textFormat() const { return _textFormat; }

    std::shared_ptr<Control> clone(app::IApplicationContext& context, bool deep) override;

protected:
    std::shared_ptr<platform::scene::TextField> _textField;
    UITextFormat _textFormat;
};

}  // namespace core::ui::guiSystem

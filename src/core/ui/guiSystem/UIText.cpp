/*
 * Shows a text in one text field and reads it back as a string or an integer. Text given to the
 * constructor or to setText passes through lineFeeds before it reaches the field, while a field
 * handed to setTextfield is taken as it is. The integer accessors keep no number of their own:
 * they parse and write the field's text.
 */
#include "core/ui/guiSystem/UIText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace core::ui::guiSystem {
namespace {

// Line breaks as the system-font field draws them: "\r\n" and "\r" become "\n".
std::string lineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // Skips the "\n" of a "\r\n" pair so that it gives one break: "a\r\nb\rc" becomes
        // "a\nb\nc".
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace

UIText::UIText(std::string_view name, const UITextFormat& format, app::IApplicationContext& context,
               std::shared_ptr<platform::scene::Image> focusImage)
    : Control(name, context, std::move(focusImage)), _textFormat(format) {
    _textField = std::make_shared<platform::scene::TextField>(float(format.width), float(format.height),
                                                              lineFeeds(format.text), format.fontName, format.fontSize,
                                                              format.color, format.bold);
    // With the pivot at half the size, a 200 by 40 field turns and lies about (100, 20), its
    // middle.
    _textField->setPivotX(float(format.width) / 2);
    _textField->setPivotY(float(format.height) / 2);
    _textField->setHAlign(format.align);
    addChild(_textField);
}

void UIText::setText(std::string_view text) { _textField->setText(lineFeeds(text)); }

std::string UIText::text() const { return _textField->text(); }

int UIText::intFormatText() const {
    std::string t = text();
    size_t b = 0, e = t.size();
    while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
    std::string s = t.substr(b, e - b);
    if (s.empty()) return 0;
    char* end = nullptr;
    // A text that fits neither branch below leaves end null and so gives 0. This keeps words that
    // strtod would accept, such as "inf", from being read as numbers.
    double v = 0;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        v = double(std::strtoull(s.c_str() + 2, &end, 16));
    else if (std::isdigit(static_cast<unsigned char>(s.back())) || s.back() == '.')
        v = std::strtod(s.c_str(), &end);
    // The whole trimmed text must be used up: "12a3" stops at the "a" and gives 0, while " 12.9 "
    // gives 12 and "0x1F" gives 31.
    if (!end || *end != '\0' || !std::isfinite(v)) return 0;
    // Converting a double outside the int range is undefined behaviour, so such values give 0, as
    // do the two limits themselves.
    if (v >= double(std::numeric_limits<int>::max()) || v <= double(std::numeric_limits<int>::min())) return 0;
    return int(v);
}

void UIText::setIntFormatText(int value) { setText(std::to_string(value)); }

void UIText::setTextfield(std::shared_ptr<platform::scene::TextField> field) {
    if (_textField) _textField->removeFromParent();
    _textField = std::move(field);
    if (_textField) addChild(_textField);
}

std::shared_ptr<Control> UIText::clone(app::IApplicationContext& context, bool deep) {
    // The constructor makes a new field from the stored format, so the two controls do not share
    // one.
    auto copy = std::make_shared<UIText>(name(), _textFormat, context);
    shallowCopy(*this, *copy);
    if (deep) deepCopy(*this, *copy, context);
    return copy;
}

}  // namespace core::ui::guiSystem

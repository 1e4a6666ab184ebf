#pragma once
#include <memory>

#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// An open enumeration whose every read makes a new object.
class InputState final : public EnumBase {
public:
    static std::shared_ptr<InputState> Undefined() { return std::shared_ptr<InputState>(new InputState("Undefined", 0)); }
    static std::shared_ptr<InputState> Mouse() { return std::shared_ptr<InputState>(new InputState("Mouse", 1)); }
    static std::shared_ptr<InputState> Touch() { return std::shared_ptr<InputState>(new InputState("Touch", 2)); }
    static std::shared_ptr<InputState> Keyboard() { return std::shared_ptr<InputState>(new InputState("Keyboard", 4)); }

    // Joins the other's bits and text ("A|B") unless every bit is already here.
    // ("and" is a C++ operator word, hence the trailing underscore.)
    InputState& and_(const InputState& other) {
        if ((_code & other._code) != other._code) {
            _code |= other._code;
            _text += "|" + other._text;
        }
        return *this;
    }

private:
    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model

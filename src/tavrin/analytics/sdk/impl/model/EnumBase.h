#pragma once
#include <cstdint>
#include <string>

namespace tavrin::analytics::sdk::impl::model {

// The base of the tracking SDK's enumerations: a text and an integer code.
// Only the texts reach messages.
class EnumBase {
public:
    explicit EnumBase(std::string text, int32_t code = 0) : _text(std::move(text)), _code(code) {}
    virtual ~EnumBase() = default;

    const std::string& toString() const { return _text; }
    int32_t toInt() const { return _code; }

protected:
    std::string _text;
    int32_t _code;
};

}  // namespace tavrin::analytics::sdk::impl::model

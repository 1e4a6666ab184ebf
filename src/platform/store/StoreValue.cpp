/*
 * Reads a value by its kind without throwing: the accessors look into the variant and give a
 * neutral default when it holds another type.
 */
#include "platform/store/StoreValue.h"

#include <cmath>

namespace platform::store {

const std::string& StoreValue::asText() const {
    // Static, so the reference handed back outlives the call.
    static const std::string EMPTY;
    const auto* s = std::get_if<std::string>(&_data);
    return s ? *s : EMPTY;
}

bool StoreValue::asFlag() const {
    const auto* b = std::get_if<bool>(&_data);
    return b ? *b : false;
}

double StoreValue::asReal() const {
    const auto* d = std::get_if<double>(&_data);
    return d ? *d : 0.0;
}

const char* StoreValue::kindName(Kind kind) {
    switch (kind) {
        case Kind::Text: return "text";
        case Kind::Flag: return "flag";
        case Kind::Real: return "real";
        case Kind::Json: return "json";
    }
    return "?";
}

bool StoreValue::operator==(const StoreValue& other) const {
    if (_kind != other._kind) return false;
    // NaN never equals itself, so without this line a stored NaN would differ from its own copy.
    if (_kind == Kind::Real && std::isnan(asReal()) && std::isnan(other.asReal())) return true;
    return _data == other._data;
}

}  // namespace platform::store

#include "platform/data/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform::data {

Dict::Dict(std::initializer_list<Item> items) {
    for (const auto& it : items) set(it.first, it.second);
}

bool Dict::has(std::string_view key) const { return find(key) != nullptr; }

const Value* Dict::find(std::string_view key) const {
    for (const auto& it : _items)
        if (it.first == key) return &it.second;
    return nullptr;
}

Value* Dict::find(std::string_view key) {
    for (auto& it : _items)
        if (it.first == key) return &it.second;
    return nullptr;
}

Value& Dict::operator[](std::string_view key) {
    if (Value* v = find(key)) return *v;
    _items.emplace_back(std::string(key), Value());
    return _items.back().second;
}

void Dict::set(std::string_view key, Value v) { (*this)[key] = std::move(v); }

bool Dict::erase(std::string_view key) {
    auto it = std::find_if(_items.begin(), _items.end(), [&](const Item& i) { return i.first == key; });
    if (it == _items.end()) return false;
    _items.erase(it);
    return true;
}

bool Dict::operator==(const Dict& o) const {
    if (size() != o.size()) return false;
    for (const auto& it : _items) {
        const Value* other = o.find(it.first);
        if (!other || !(*other == it.second)) return false;
    }
    return true;
}

const Value& Value::null() {
    static const Value n;
    return n;
}

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(_v);
        case Type::Int: return std::get<int64_t>(_v) != 0;
        case Type::Number: return std::get<double>(_v) != 0.0;
        default: return fallback;
    }
}

int64_t Value::asInt(int64_t fallback) const {
    switch (type()) {
        case Type::Int: return std::get<int64_t>(_v);
        case Type::Number: {
            double d = std::get<double>(_v);
            if (!std::isfinite(d)) return fallback;
            if (d >= 9.2e18 || d <= -9.2e18) return fallback;
            return int64_t(d);
        }
        case Type::Bool: return std::get<bool>(_v) ? 1 : 0;
        default: return fallback;
    }
}

double Value::asNumber(double fallback) const {
    switch (type()) {
        case Type::Int: return double(std::get<int64_t>(_v));
        case Type::Number: return std::get<double>(_v);
        case Type::Bool: return std::get<bool>(_v) ? 1.0 : 0.0;
        default: return fallback;
    }
}

std::string Value::asString(std::string fallback) const {
    return isString() ? std::get<std::string>(_v) : std::move(fallback);
}

const std::string& Value::str() const {
    static const std::string empty;
    return isString() ? std::get<std::string>(_v) : empty;
}

const List& Value::asList() const {
    static const List empty;
    return isList() ? std::get<List>(_v) : empty;
}

const Dict& Value::asMap() const {
    static const Dict empty;
    return isMap() ? std::get<Dict>(_v) : empty;
}

List& Value::list() {
    if (!isList()) _v = List{};
    return std::get<List>(_v);
}

Dict& Value::map() {
    if (!isMap()) _v = Dict{};
    return std::get<Dict>(_v);
}

bool Value::has(std::string_view key) const { return isMap() && std::get<Dict>(_v).has(key); }

const Value& Value::operator[](std::string_view key) const {
    if (!isMap()) return null();
    const Value* v = std::get<Dict>(_v).find(key);
    return v ? *v : null();
}

Value& Value::operator[](std::string_view key) { return map()[key]; }

const Value& Value::at(size_t i) const {
    if (!isList()) return null();
    const auto& l = std::get<List>(_v);
    return i < l.size() ? l[i] : null();
}

size_t Value::size() const {
    if (isList()) return std::get<List>(_v).size();
    if (isMap()) return std::get<Dict>(_v).size();
    return 0;
}

bool Value::operator==(const Value& o) const {
    // Integers and numbers compare by value, so a record read back from JSON
    // equals the one written.
    if (isNumber() && o.isNumber()) {
        if (isInt() && o.isInt()) return std::get<int64_t>(_v) == std::get<int64_t>(o._v);
        return asNumber() == o.asNumber();
    }
    return _v == o._v;
}

nlohmann::ordered_json Value::toJson() const {
    using J = nlohmann::ordered_json;
    switch (type()) {
        case Type::Null: return nullptr;
        case Type::Bool: return std::get<bool>(_v);
        case Type::Int: return std::get<int64_t>(_v);
        case Type::Number: {
            double d = std::get<double>(_v);
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case Type::String: return std::get<std::string>(_v);
        case Type::List: {
            J a = J::array();
            for (const auto& v : std::get<List>(_v)) a.push_back(v.toJson());
            return a;
        }
        case Type::Map: {
            J m = J::object();
            for (const auto& [k, v] : std::get<Dict>(_v)) m[k] = v.toJson();
            return m;
        }
        case Type::Object: return nullptr;
    }
    return nullptr;
}

namespace {
template <class J>
Value fromJsonImpl(const J& j) {
    switch (j.type()) {
        case J::value_t::null: return Value();
        case J::value_t::boolean: return Value(j.template get<bool>());
        case J::value_t::number_integer: return Value(j.template get<int64_t>());
        case J::value_t::number_unsigned: {
            uint64_t u = j.template get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<int64_t>::max())) return Value(double(u));
            return Value(int64_t(u));
        }
        case J::value_t::number_float: return Value(j.template get<double>());
        case J::value_t::string: return Value(j.template get<std::string>());
        case J::value_t::array: {
            List l;
            l.reserve(j.size());
            for (const auto& e : j) l.push_back(fromJsonImpl(e));
            return Value(std::move(l));
        }
        case J::value_t::object: {
            Dict d;
            for (auto it = j.begin(); it != j.end(); ++it) d.set(it.key(), fromJsonImpl(it.value()));
            return Value(std::move(d));
        }
        default: return Value();
    }
}
}  // namespace

Value Value::fromJson(const nlohmann::json& j) { return fromJsonImpl(j); }
Value Value::fromJson(const nlohmann::ordered_json& j) { return fromJsonImpl(j); }

std::string Value::dump() const { return toJson().dump(); }

namespace {
// Reading nested JSON recurses once per level: text nested deeper than any real record is refused.
constexpr int MAX_PARSE_DEPTH = 512;

bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_PARSE_DEPTH) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
}  // namespace

Value Value::parse(std::string_view text, std::string* error) {
    if (nestsTooDeep(text)) {
        if (error) *error = "JSON nests deeper than " + std::to_string(MAX_PARSE_DEPTH) + " levels";
        return Value();
    }
    try {
        return fromJson(nlohmann::ordered_json::parse(text.begin(), text.end()));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return Value();
    }
}

}  // namespace platform::data

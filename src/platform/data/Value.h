#pragma once
// The one loose-data type used for event payloads, parameter dictionaries and
// JSON-shaped records: null, flag, integer, number, text, list, insertion-ordered
// map, or a reference to an object.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace platform::data {

class Value;
using List = std::vector<Value>;

// Insertion-ordered text-keyed map.
class Dict {
public:
    using Item = std::pair<std::string, Value>;
    Dict() = default;
    Dict(std::initializer_list<Item> items);

    bool has(std::string_view key) const;
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    Value& operator[](std::string_view key);  // inserts null when missing
    void set(std::string_view key, Value v);
    bool erase(std::string_view key);
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    void clear() { _items.clear(); }
    std::vector<Item>::const_iterator begin() const { return _items.begin(); }
    std::vector<Item>::const_iterator end() const { return _items.end(); }
    std::vector<Item>::iterator begin() { return _items.begin(); }
    std::vector<Item>::iterator end() { return _items.end(); }
    bool operator==(const Dict& o) const;  // same members, order ignored

private:
    std::vector<Item> _items;
};

// A reference to an object of exact type T. `owner` keeps it alive when set.
struct ObjectRef {
    void* ptr = nullptr;
    std::type_index type = std::type_index(typeid(void));
    std::shared_ptr<void> owner;
    bool operator==(const ObjectRef& o) const { return ptr == o.ptr && type == o.type; }
};

class Value {
public:
    enum class Type { Null, Bool, Int, Number, String, List, Map, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : _v(b) {}
    Value(int i) : _v(int64_t(i)) {}
    Value(unsigned i) : _v(int64_t(i)) {}
    Value(long i) : _v(int64_t(i)) {}
    Value(long long i) : _v(int64_t(i)) {}
    Value(unsigned long i) : _v(int64_t(i)) {}
    Value(double d) : _v(d) {}
    Value(float d) : _v(double(d)) {}
    Value(const char* s) : _v(std::string(s)) {}
    Value(std::string s) : _v(std::move(s)) {}
    Value(std::string_view s) : _v(std::string(s)) {}
    Value(List l) : _v(std::move(l)) {}
    Value(Dict m) : _v(std::move(m)) {}
    Value(ObjectRef r) : _v(std::move(r)) {}

    // A non-owning reference; read back with as<T>() using the same T.
    template <class T>
    static Value ref(T* p) {
        return Value(ObjectRef{const_cast<void*>(static_cast<const void*>(p)), std::type_index(typeid(T)), {}});
    }
    // An owning reference.
    template <class T>
    static Value shared(std::shared_ptr<T> p) {
        void* raw = const_cast<void*>(static_cast<const void*>(p.get()));
        return Value(ObjectRef{raw, std::type_index(typeid(T)), std::move(p)});
    }
    static Value list(std::initializer_list<Value> items) { return Value(List(items)); }
    static Value map(std::initializer_list<Dict::Item> items) { return Value(Dict(items)); }

    Type type() const { return Type(_v.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isNumber() const { return type() == Type::Int || type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isList() const { return type() == Type::List; }
    bool isMap() const { return type() == Type::Map; }
    bool isObject() const { return type() == Type::Object; }
    // Exactly the flag true (not a truthy number or text).
    bool isTrue() const { return isBool() && std::get<bool>(_v); }

    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;        // numbers truncate toward zero
    double asNumber(double fallback = 0.0) const;
    std::string asString(std::string fallback = {}) const;  // texts only
    const std::string& str() const;                   // the text, or an empty text
    const List& asList() const;                       // empty list when not a list
    const Dict& asMap() const;                        // empty map when not a map
    List& list();                                     // turns a non-list into an empty list
    Dict& map();                                      // turns a non-map into an empty map

    template <class T>
    T* as() const {
        if (!isObject()) return nullptr;
        const auto& r = std::get<ObjectRef>(_v);
        return r.type == std::type_index(typeid(T)) ? static_cast<T*>(r.ptr) : nullptr;
    }
    const ObjectRef* objectRef() const { return isObject() ? &std::get<ObjectRef>(_v) : nullptr; }

    // Map access: a missing key (or a non-map) reads as null.
    bool has(std::string_view key) const;
    const Value& operator[](std::string_view key) const;
    Value& operator[](std::string_view key);  // makes this a map when it is not
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Value& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    // List access: out of range reads as null.
    const Value& at(size_t i) const;
    size_t size() const;  // list length or map size, else 0

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    // JSON conversion keeps member order; object references become null.
    nlohmann::ordered_json toJson() const;
    static Value fromJson(const nlohmann::json& j);
    static Value fromJson(const nlohmann::ordered_json& j);
    std::string dump() const;                      // compact JSON text
    // Parses JSON text; returns null and sets *error (when given) on bad text.
    static Value parse(std::string_view text, std::string* error = nullptr);

    static const Value& null();

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, List, Dict, ObjectRef> _v;
};

}  // namespace platform::data

#pragma once
#include <string>
#include <variant>

namespace platform::store {

// One stored value. It reads back with the kind it was saved with: a flag stays
// a flag, a real stays a real, and JSON text is kept apart from plain text so a
// reader knows it must parse it.
class StoreValue {
public:
    enum class Kind { Text, Flag, Real, Json };

    static StoreValue text(std::string value) { return StoreValue(Kind::Text, std::move(value)); }
    static StoreValue flag(bool value) { return StoreValue(value); }
    static StoreValue real(double value) { return StoreValue(value); }
    static StoreValue json(std::string jsonText) { return StoreValue(Kind::Json, std::move(jsonText)); }

    Kind kind() const { return _kind; }
    bool isText() const { return _kind == Kind::Text; }
    bool isFlag() const { return _kind == Kind::Flag; }
    bool isReal() const { return _kind == Kind::Real; }
    bool isJson() const { return _kind == Kind::Json; }

    // The text of a Text or Json value; empty for the other kinds.
    const std::string& asText() const;
    // The flag of a Flag value; false for the other kinds.
    bool asFlag() const;
    // The number of a Real value; 0 for the other kinds.
    double asReal() const;

    static const char* kindName(Kind kind);

    bool operator==(const StoreValue& other) const;

private:
    StoreValue(Kind kind, std::string text) : _kind(kind), _data(std::move(text)) {}
    explicit StoreValue(bool value) : _kind(Kind::Flag), _data(value) {}
    explicit StoreValue(double value) : _kind(Kind::Real), _data(value) {}

    Kind _kind;
    std::variant<std::string, bool, double> _data;
};

}  // namespace platform::store

#pragma once
// An insertion-ordered map from texts to values. Lookups scan the keys from the
// front, which suits the short tables it serves (modules, realizations, pools).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace util {

template <class V>
class SimpleMap {
public:
    // Replaces the value of a present key in place (true), else appends (false).
    bool put(std::string_view key, V value) {
        const std::ptrdiff_t i = indexOf(key);
        if (i >= 0) {
            _values[size_t(i)] = std::move(value);
            return true;
        }
        _keys.emplace_back(key);
        _values.push_back(std::move(value));
        return false;
    }

    // The value of the key, or an empty value (null pointer, empty text ...) when absent.
    V get(std::string_view key) const {
        const std::ptrdiff_t i = indexOf(key);
        return i >= 0 ? _values[size_t(i)] : V{};
    }

    bool has(std::string_view key) const { return indexOf(key) >= 0; }

    bool remove(std::string_view key) {
        const std::ptrdiff_t i = indexOf(key);
        if (i < 0) return false;
        _keys.erase(_keys.begin() + i);
        _values.erase(_values.begin() + i);
        return true;
    }

    int getKeysCount() const { return int(_keys.size()); }
    // Callers keep to 0 <= index < getKeysCount().
    const std::string& getKeyAt(int index) const { return _keys.at(size_t(index)); }
    const V& getValueAt(int index) const { return _values.at(size_t(index)); }

    void clear() {
        _keys.clear();
        _values.clear();
    }

private:
    std::ptrdiff_t indexOf(std::string_view key) const {
        for (size_t i = 0; i < _keys.size(); ++i)
            if (_keys[i] == key) return std::ptrdiff_t(i);
        return -1;
    }

    std::vector<std::string> _keys;
    std::vector<V> _values;
};

}  // namespace util

/*
 * Keeps values in an ordered map, so keys() come out ascending without sorting, and writes report
 * success even when the removed key was absent.
 */
#include "platform/store/MemoryStore.h"

namespace platform::store {

bool MemoryStore::put(const std::string& key, const StoreValue& value) {
    // Replaces the value of a key already present, where insert() would keep the old one.
    _values.insert_or_assign(key, value);
    return true;
}

std::optional<StoreValue> MemoryStore::get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::remove(const std::string& key) {
    _values.erase(key);
    return true;
}

bool MemoryStore::clear() {
    _values.clear();
    return true;
}

std::vector<std::string> MemoryStore::keys() const {
    std::vector<std::string> out;
    out.reserve(_values.size());
    for (const auto& [k, v] : _values) out.push_back(k);
    return out;
}

}  // namespace platform::store

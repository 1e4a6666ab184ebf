#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreValue.h"

namespace platform::store {

// A named key-value store. Every write is committed before the call returns
// (on a persistent store: durably on disk).
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;

    // The store's name as the caller gave it ("zintaroSO").
    virtual const std::string& name() const = 0;
    // True when values outlive the process (false for a memory store).
    virtual bool persistent() const = 0;
    // True while the store works: it opened and its last write succeeded.
    virtual bool ok() const = 0;
    // The last fault, empty while ok().
    virtual const std::string& lastError() const = 0;

    // Writes the value; false (and lastError()) when it could not be saved.
    virtual bool put(const std::string& key, const StoreValue& value) = 0;
    // The value under the key, or nothing when the key was never written.
    virtual std::optional<StoreValue> get(const std::string& key) const = 0;
    virtual bool remove(const std::string& key) = 0;
    // Removes every key.
    virtual bool clear() = 0;
    // Every key, in ascending order.
    virtual std::vector<std::string> keys() const = 0;

    bool putText(const std::string& key, std::string value) { return put(key, StoreValue::text(std::move(value))); }
    bool putFlag(const std::string& key, bool value) { return put(key, StoreValue::flag(value)); }
    bool putReal(const std::string& key, double value) { return put(key, StoreValue::real(value)); }
    bool putJson(const std::string& key, std::string jsonText) { return put(key, StoreValue::json(std::move(jsonText))); }
};

}  // namespace platform::store

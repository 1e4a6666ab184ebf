#pragma once
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace core::storage {

// The local key-value store of the game. Values read back with the type they
// were saved with: texts, flags, numbers (as reals) and JSON-shaped maps/lists.
class IStorageManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::storage::IStorageManager";

    virtual ~IStorageManager() = default;

    // Stores the value under the key and writes it out at once. False when it
    // did not reach the device (a log line says why); the value still reads
    // back for the rest of the run, and the next save tries to write it again.
    // Saving null removes the key.
    virtual bool saveData(const std::string& name, const platform::data::Value& value) = 0;
    // The value under the key, or null.
    virtual platform::data::Value loadData(const std::string& name) = 0;
    // The stored value; when none is stored, saves the default and returns it.
    virtual platform::data::Value loadOrSetDefaultData(const std::string& name, const platform::data::Value& value) = 0;
    virtual void clearData() = 0;
    virtual void destroy() = 0;

    // False when the store runs in memory only: nothing outlives the run.
    virtual bool isPersistent() const = 0;
    // True while saved values reach the device (persistent and the last write worked).
    virtual bool isSavingWorking() const = 0;
};

}  // namespace core::storage

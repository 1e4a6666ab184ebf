#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tavrin/analytics/sdk/EventMessage.h"

namespace tavrin::analytics::sdk::api {

// One stored value: none, a text or an event record.
using StoredValue = std::variant<std::monostate, std::string, EventMessagePtr>;

// Entries of values in the SDK's working folder.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Sets the working folder, only when none was given at construction.
    virtual void initialize(const std::string& workingFolder) = 0;
    // The event records stored in the working folder.
    virtual std::vector<EventMessagePtr> loadStorage() = 0;
    // Writes the entry, replacing it; false when it could not be written.
    virtual bool saveData(const std::string& dataName, const StoredValue& value) = 0;
    // Appends a value to the entry.
    virtual bool addData(const std::string& dataName, const StoredValue& value) = 0;
    // The entry's first value, or none.
    virtual std::optional<StoredValue> loadData(const std::string& dataName) = 0;
    // Deletes the entry, or the whole working folder when no name is given.
    virtual void clearData(const std::optional<std::string>& dataName = std::nullopt) = 0;
    virtual StoredValue loadOrSetDefaultData(const std::string& dataName, const StoredValue& value) = 0;
    virtual void clear() = 0;
};

}  // namespace tavrin::analytics::sdk::api

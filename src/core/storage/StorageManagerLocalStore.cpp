/*
 * Keeps typed values under text keys in a store on disk, or in a store in memory when the disk
 * store cannot be opened. A save first enters a map of unsaved values and the whole map is then
 * written out, so a value whose write failed gets another try with the next save. Reads look into
 * that map before they ask the store. At most one of the two stores is set; after destroy() there
 * is none, and saves answer false and loads give null.
 */
#include "core/storage/StorageManagerLocalStore.h"

#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace core::storage {
namespace {
constexpr const char* LOG = "storage";
using platform::data::Value;
using platform::store::StoreValue;

// Integers and reals share one stored form, so an integer 5 reads back as the real 5.0. Null and
// the remaining types have no stored form and give nothing.
std::optional<StoreValue> toStored(const Value& v) {
    switch (v.type()) {
        case Value::Type::Bool: return StoreValue::flag(v.asBool());
        case Value::Type::Int:
        case Value::Type::Number: return StoreValue::real(v.asNumber());
        case Value::Type::String: return StoreValue::text(v.str());
        case Value::Type::List:
        case Value::Type::Map: return StoreValue::json(v.dump());
        default: return std::nullopt;
    }
}

// JSON text that does not parse is logged under its key, and the caller still gets what the parser
// returned.
Value fromStored(const std::string& key, const StoreValue& s) {
    switch (s.kind()) {
        case StoreValue::Kind::Flag: return s.asFlag();
        case StoreValue::Kind::Real: return s.asReal();
        case StoreValue::Kind::Text: return s.asText();
        case StoreValue::Kind::Json: {
            std::string error;
            Value v = Value::parse(s.asText(), &error);
            if (!error.empty()) platform::log::error(LOG, "stored JSON under '" + key + "' does not parse: " + error);
            return v;
        }
    }
    return {};
}

// The folder of the store below the data folder; nothing for a path that
// would leave it.
std::optional<std::filesystem::path> folderFor(const std::optional<std::string>& path,
                                               const std::filesystem::path& dataDir) {
    if (!path) return dataDir / "default";
    // Dropping the root turns "/" into an empty path and "/saves" into "saves". Joined with its
    // root, an absolute path would replace the data folder instead of extending it.
    std::filesystem::path relative = std::filesystem::path(*path).relative_path();
    if (relative.empty()) return dataDir;
    // The check goes by whole path parts: "a/../b" is refused although it would stay inside, while
    // "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return (dataDir / relative).lexically_normal();
}
}  // namespace

StorageManagerLocalStore::StorageManagerLocalStore(std::optional<std::string> name, std::optional<std::string> path,
                                                   std::filesystem::path dataDir)
    : _name(name.value_or("")) {
    const auto folder = folderFor(path, dataDir);
    if (!folder) {
        // Reading *path is valid here because folderFor refuses only a path that was given.
        switchToFallback("the store path \"" + *path + "\" leaves the data folder");
        return;
    }
    _folder = *folder;
    auto store = std::make_unique<platform::store::SqliteStore>(_folder, _name);
    if (!store->ok()) {
        switchToFallback(store->lastError());
        return;
    }
    // The member is set only after the store reports ok, since a non-null _localStore is what
    // makes isPersistent() true.
    _localStore = std::move(store);
}

StorageManagerLocalStore::StorageManagerLocalStore(std::string name,
                                                   std::unique_ptr<platform::store::IKeyValueStore> store)
    : _name(std::move(name)), _localStore(std::move(store)) {}

StorageManagerLocalStore::~StorageManagerLocalStore() = default;

// Clears the folder and the waiting values along with the disk store, so folder() is empty from
// here on and writes go to memory.
void StorageManagerLocalStore::switchToFallback(const std::string& why) {
    platform::log::error(LOG, "local store '" + _name + "' cannot be used (" + why +
                                  "): progress is kept in memory only and is lost when the game closes");
    _localStore.reset();
    _folder.clear();
    _localData = std::make_unique<platform::store::MemoryStore>(_name);
    _unsaved.clear();
}

// True means the entry is finished with and flushUnsaved may drop it. One of the two stores must
// exist, which saveData checks first.
bool StorageManagerLocalStore::write(const std::string& name, const Value& value) {
    auto& store = _localStore ? *_localStore : *_localData;
    if (value.isNull()) return store.remove(name);
    const auto stored = toStored(value);
    if (!stored) {
        platform::log::error(LOG, "Error saving local store data.: the value under '" + name + "' cannot be stored");
        return true;  // nothing that could ever be written; do not retry it
    }
    return store.put(name, *stored);
}

// Writes the waiting values in key order and stops at the first failure. With a, b and c waiting
// and b failing, a is gone from the map while b and c stay for the next save.
bool StorageManagerLocalStore::flushUnsaved() {
    for (auto it = _unsaved.begin(); it != _unsaved.end();) {
        if (!write(it->first, it->second)) return false;
        it = _unsaved.erase(it);
    }
    return true;
}

bool StorageManagerLocalStore::saveData(const std::string& name, const Value& value) {
    if (!_localStore && !_localData) return false;
    // Replaces an older waiting value of the same key, so that only the newest one is written.
    _unsaved[name] = value;
    _lastWriteOk = flushUnsaved();
    // The write to memory may have worked, but the value has not reached the device, so the answer
    // is false.
    if (!_localStore) return false;
    if (_lastWriteOk) {
        platform::log::debug(LOG, "Saving data successful");
    } else {
        platform::log::error(LOG, "Error saving local store data. (" + _localStore->lastError() + "); " +
                                      std::to_string(_unsaved.size()) + " value(s) wait for the next save");
    }
    return _lastWriteOk;
}

Value StorageManagerLocalStore::loadData(const std::string& name) {
    // The store may still hold an older value for this key. A waiting null is returned as null, so
    // a removal shows even before it is written.
    if (auto it = _unsaved.find(name); it != _unsaved.end()) return it->second;
    const auto* store = _localStore ? _localStore.get() : _localData.get();
    if (!store) return {};
    const auto stored = store->get(name);
    return stored ? fromStored(name, *stored) : Value();
}

Value StorageManagerLocalStore::loadOrSetDefaultData(const std::string& name, const Value& value) {
    Value stored = loadData(name);
    if (!stored.isNull()) return stored;
    saveData(name, value);
    // The default is returned as given, whether or not its write succeeded.
    return value;
}

void StorageManagerLocalStore::clearData() {
    // Dropped first, or the next save would write old values back into the cleared store.
    _unsaved.clear();
    if (_localStore) {
        _lastWriteOk = _localStore->clear();
        if (!_lastWriteOk) platform::log::error(LOG, "clearing local store '" + _name + "' failed: " + _localStore->lastError());
    } else if (_localData) {
        _localData->clear();
    }
}

// Values still waiting are dropped without another attempt to write them.
void StorageManagerLocalStore::destroy() {
    _localStore.reset();
    _localData.reset();
    _unsaved.clear();
}

bool StorageManagerLocalStore::isPersistent() const { return _localStore != nullptr; }

bool StorageManagerLocalStore::isSavingWorking() const { return _localStore != nullptr && _lastWriteOk; }

}  // namespace core::storage

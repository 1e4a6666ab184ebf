#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "core/storage/IStorageManager.h"
#include "platform/store/IKeyValueStore.h"

namespace core::storage {

// The local store on the platform's SQLite store, one file per store name in
// the data folder. When the file cannot be used the manager runs on a store in
// memory for the rest of the run (the game goes on) and says so in the log as
// an error; isPersistent() then answers false.
class StorageManagerLocalStore final : public IStorageManager {
public:
    // `path` "/" is the data folder itself; no path selects the store's
    // default location, the folder "default" in it; any other path is a
    // folder below the data folder (a path leaving it is refused).
    StorageManagerLocalStore(std::optional<std::string> name, std::optional<std::string> path,
                             std::filesystem::path dataDir);
    // Over a store opened elsewhere (tests hand in stores that fail on purpose).
    StorageManagerLocalStore(std::string name, std::unique_ptr<platform::store::IKeyValueStore> store);
    ~StorageManagerLocalStore() override;

    bool saveData(const std::string& name, const platform::data::Value& value) override;
    platform::data::Value loadData(const std::string& name) override;
    platform::data::Value loadOrSetDefaultData(const std::string& name, const platform::data::Value& value) override;
    void clearData() override;
    void destroy() override;
    bool isPersistent() const override;
    bool isSavingWorking() const override;

    // The folder the store file lives in (empty on the fall-back).
    const std::filesystem::path& folder() const { return _folder; }

private:
    void switchToFallback(const std::string& why);
    bool write(const std::string& name, const platform::data::Value& value);
    bool flushUnsaved();

    std::string _name;
    std::filesystem::path _folder;
    std::unique_ptr<platform::store::IKeyValueStore> _localStore;
    std::unique_ptr<platform::store::IKeyValueStore> _localData;
    // Values saved while writing failed: read back from here, written by the next save.
    std::map<std::string, platform::data::Value> _unsaved;
    bool _lastWriteOk = true;
};

}  // namespace core::storage

#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "core/storage/StorageManagerLocalStore.h"

namespace core::storage {

// Offers IStorageManager: the local store named by PARAM_LOCALSTORE_NAME at
// PARAM_PATH below the data folder. Needs no other module; ready at once.
class StorageModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "StorageModule";
    static constexpr std::string_view INTERFACE_STORAGE_MANAGER = IStorageManager::QUALIFIED_NAME;
    static constexpr std::string_view PARAM_LOCALSTORE_NAME = "param.StorgeModule.localStoreName";
    static constexpr std::string_view PARAM_PATH = "param.StorageModule.path";

    // `dataDir` is the game's data folder, where the store files live.
    explicit StorageModule(std::filesystem::path dataDir);
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<StorageManagerLocalStore> _storageManager;
};

}  // namespace core::storage

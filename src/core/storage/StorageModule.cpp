/*
 * Builds the local store manager from two text parameters and hands it out under the storage
 * interface's key. The manager exists from initialize() to destroy(); outside that span, or for
 * another key, getRealization() gives an empty value.
 */
#include "core/storage/StorageModule.h"

#include "core/storage/StorageModuleInfo.h"

namespace core::storage {
namespace {
// A missing parameter and one that is not text both count as not given.
std::optional<std::string> textParam(const platform::data::Dict& params, std::string_view key) {
    const auto* v = params.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->str();
}
}  // namespace

StorageModule::StorageModule(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {
    _interfaces.emplace_back(INTERFACE_STORAGE_MANAGER);
    _info = std::make_unique<StorageModuleInfo>(std::string(MODULE_NAME));
}

void StorageModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _storageManager = std::make_unique<StorageManagerLocalStore>(textParam(params, PARAM_LOCALSTORE_NAME),
                                                                 textParam(params, PARAM_PATH), _dataDir);
    handleModuleInitialization();
}

platform::data::Value StorageModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_STORAGE_MANAGER || !_storageManager) return {};
    // The module keeps ownership, so the reference must not be used after destroy().
    return platform::data::Value::ref<IStorageManager>(_storageManager.get());
}

void StorageModule::destroy() {
    BaseModule::destroy();
    if (_storageManager) _storageManager->destroy();
    _storageManager.reset();
}

}  // namespace core::storage

/*
 * Creates, hands out and tears down the file, resource and texture managers. The constructor lists
 * the interface names, initialize() builds the managers in dependency order, and getRealization()
 * then answers for those same names. The managers are linked by raw pointers, so destroy() drops
 * them in the reverse order of their creation.
 */
#include "core/assets/AssetsModule.h"

#include "core/assets/AssetsModuleInfo.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "platform/log/Log.h"

namespace core::assets {

AssetsModule::AssetsModule() {
    _interfaces.push_back(std::string(INTERFACE_FILE_MANAGER));
    _interfaces.push_back(std::string(INTERFACE_RESOURCE_MANAGER));
    _interfaces.push_back(std::string(INTERFACE_TEXTURE_MANAGER));
    _info = std::make_unique<AssetsModuleInfo>();
}

AssetsModule::~AssetsModule() { destroy(); }

// The resource manager is built on the file manager's pointer and the texture manager on both, so
// the creation order is fixed. The base URL is optional: when absent or null, no root path is set
// here. handleModuleInitialization() comes last, when getRealization() can already answer for all
// three.
void AssetsModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _files = std::make_unique<fileManager::FileManager>();
    _resources = std::make_unique<resourceManager::ResourceManager>(_files.get());
    _textures = std::make_shared<textureManager::TextureManager>(_resources.get(), _files.get());
    _files->initialize();
    _resources->initialize();
    _textures->initialize(CREATE_INTERVAL_MS, GPU_BUDGET_MB);
    if (const auto* base = params.find(PARAM_BASE_URL); base && !base->isNull()) _files->setRootPath(base->asString());
    handleModuleInitialization();
}

// Before initialize() and after destroy() the pointers are null, so even a known key falls through
// to the logged error and an empty value.
platform::data::Value AssetsModule::getRealization(std::string_view key) const {
    if (key == INTERFACE_FILE_MANAGER && _files)
        return platform::data::Value::ref<fileManager::IFileManager>(_files.get());
    if (key == INTERFACE_RESOURCE_MANAGER && _resources)
        return platform::data::Value::ref<resourceManager::IResourceManager>(_resources.get());
    if (key == INTERFACE_TEXTURE_MANAGER && _textures)
        return platform::data::Value::ref<textureManager::ITextureManager>(_textures.get());
    platform::log::error("assets", "interface not registred");
    return {};
}

// All three managers are told to shut down while each still exists, and only then released, users
// before the managers they point to. The null checks let the destructor pass here again after an
// explicit destroy().
void AssetsModule::destroy() {
    if (_resources) _resources->destroy();
    if (_textures) _textures->destroy();
    if (_files) _files->destroy();
    _textures.reset();
    _resources.reset();
    _files.reset();
    BaseModule::destroy();
}

}  // namespace core::assets

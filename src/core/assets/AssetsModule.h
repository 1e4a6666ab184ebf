/*
 * Declares the module that owns the asset managers and publishes them under their interface names.
 * Other modules reach them by key through getRealization(), while code that knows this class can
 * use the concrete accessors. The managers exist only between initialize() and destroy().
 */
#pragma once
#include <memory>
#include <string_view>

#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/modules/BaseModule.h"

namespace core::assets {

namespace fileManager {
class FileManager;
}
namespace resourceManager {
class ResourceManager;
}
namespace textureManager {
class TextureManager;
}

// The media services every other asset user depends on: the file manager,
// the resource manager with its queue, and the texture manager.
class AssetsModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AssetsModule";
    static constexpr std::string_view PARAM_BASE_URL = "param.AssetsModule.baseUrl";
    // The keys reuse the interfaces' own qualified names, so a lookup by interface and the list
    // filled in by the constructor cannot drift apart.
    static constexpr std::string_view INTERFACE_FILE_MANAGER = fileManager::IFileManager::QUALIFIED_NAME;
    static constexpr std::string_view INTERFACE_RESOURCE_MANAGER = resourceManager::IResourceManager::QUALIFIED_NAME;
    static constexpr std::string_view INTERFACE_TEXTURE_MANAGER = textureManager::ITextureManager::QUALIFIED_NAME;
    static constexpr int CREATE_INTERVAL_MS = 25;
    static constexpr int GPU_BUDGET_MB = 256;

    AssetsModule();
    // Defined in the .cpp, because unique_ptr needs the complete manager types to delete them and
    // here they are only forward declared.
    ~AssetsModule() override;

    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

    // These accessors give no ownership and return null outside the initialised period.
    fileManager::FileManager* files() const { return _files.get(); }
    resourceManager::ResourceManager* resources() const { return _resources.get(); }
    const std::shared_ptr<textureManager::TextureManager>& textures() const { return _textures; }

private:
    std::unique_ptr<fileManager::FileManager> _files;
    std::unique_ptr<resourceManager::ResourceManager> _resources;
    // Shared, so a holder of a copy can keep the texture manager object alive after the module has
    // released it.
    std::shared_ptr<textureManager::TextureManager> _textures;
};

}  // namespace core::assets

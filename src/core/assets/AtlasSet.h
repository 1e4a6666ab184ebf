#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace core::assets {

class BatchResourceLoader;
namespace resourceManager {
class IResourceManager;
}
namespace textureManager {
class ITextureManager;
}

// The package's atlas pairs of one texture set, as the asset list names them
// ("assets/textures/{r}x/<name>.atf" with its ".xml"), and a batch that loads them.
struct AtlasSet {
    static constexpr std::array<std::string_view, 2> NAMES = {"game-atlas", "background-atlas"};

    static std::string imagePath(std::string_view name, int set);
    static std::string xmlPath(std::string_view name, int set);
    // A batch holding both atlases of the set; not started.
    static std::shared_ptr<BatchResourceLoader> batch(textureManager::ITextureManager& textures,
                                                      resourceManager::IResourceManager* resources, int set);
};

}  // namespace core::assets

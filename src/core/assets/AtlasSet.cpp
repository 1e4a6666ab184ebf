/*
 * Turns an atlas name and a set number into file paths, and gathers the atlases of one set into a
 * batch. For example, "game-atlas" with set 2 gives "assets/textures/2x/game-atlas.atf" and the
 * matching ".xml".
 */
#include "core/assets/AtlasSet.h"

#include "core/assets/BatchResourceLoader.h"
#include "core/assets/textureManager/ITextureManager.h"

namespace core::assets {

namespace {
std::string withSet(std::string_view name, int set, std::string_view ext) {
    return "assets/textures/" + std::to_string(set) + "x/" + std::string(name) + std::string(ext);
}
}  // namespace

std::string AtlasSet::imagePath(std::string_view name, int set) { return withSet(name, set, ".atf"); }
std::string AtlasSet::xmlPath(std::string_view name, int set) { return withSet(name, set, ".xml"); }

std::shared_ptr<BatchResourceLoader> AtlasSet::batch(textureManager::ITextureManager& textures,
                                                     resourceManager::IResourceManager* resources, int set) {
    // The batch keeps this manager pointer and starts its queue on load(), so the manager must
    // still exist then.
    auto batch = std::make_shared<BatchResourceLoader>(resources);
    for (auto name : NAMES) batch->add(textures.createTextureAtlasFromUrl(imagePath(name, set), xmlPath(name, set)));
    return batch;
}

}  // namespace core::assets

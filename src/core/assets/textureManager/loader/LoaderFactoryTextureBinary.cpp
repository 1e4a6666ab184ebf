/*
 * Builds loaders for textures whose encoded bytes are already in memory, taking the bytes from the
 * first extra argument. No argument, or one of another type, gives the loader null bytes.
 */
#include "core/assets/textureManager/loader/LoaderFactoryTextureBinary.h"

#include "core/assets/textureManager/loader/LoaderTextureBinaryFile.h"

namespace core::assets::textureManager::loader {

namespace {
// The bytes travel as a shared object reference in the extra arguments.
std::shared_ptr<std::vector<uint8_t>> bytesOf(const platform::data::Value& v) {
    const auto* ref = v.objectRef();
    if (!ref || !v.as<std::vector<uint8_t>>()) return nullptr;
    // Aliasing constructor: the result points at the vector but shares ownership with the
    // reference's owner, so nothing is copied.
    return std::shared_ptr<std::vector<uint8_t>>(ref->owner, v.as<std::vector<uint8_t>>());
}
}  // namespace

resourceManager::loader::ILoaderPtr LoaderFactoryTextureBinary::create(const std::string& id, const std::string& path,
                                                 const platform::data::List& extra) {
    (void)extra;
    return std::make_shared<LoaderTextureBinaryFile>(_files, _textures, id, path, extra.empty() ? nullptr : bytesOf(extra[0]));
}

}  // namespace core::assets::textureManager::loader

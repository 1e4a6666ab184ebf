/*
 * Declares a loader that starts from a byte buffer given at construction. It shares ownership of
 * the buffer, so the bytes outlive the caller's own reference, but holds the texture manager
 * weakly, so this member does not keep the manager alive.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/resourceManager/loader/Loader.h"

namespace core::assets::textureManager {
class TextureManager;
}

namespace core::assets::textureManager::loader {

// Decodes image bytes already in memory (on a later turn) into a texture.
class LoaderTextureBinaryFile : public resourceManager::loader::Loader {
public:
    LoaderTextureBinaryFile(fileManager::IFileManager* files, std::weak_ptr<TextureManager> textures, std::string id,
                            std::string path, std::shared_ptr<std::vector<uint8_t>> bytes);
    void load() override;

private:
    void onDecoded();
    std::weak_ptr<TextureManager> _textures;
    std::shared_ptr<std::vector<uint8_t>> _bytes;
    bool _decoding = false;
};

}  // namespace core::assets::textureManager::loader

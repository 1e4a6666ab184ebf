#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/assets/fileManager/IFile.h"
#include "platform/texture/BitmapData.h"

namespace core::assets::textureManager::util {

// The pixel data a loaded file offers a texture: its bytes when it is of the
// binary type (the file's own, shared, not a copy), else a copy of its
// decoded image (null when it has none).
struct FileTextureData {
    std::shared_ptr<platform::texture::BitmapData> bitmap;
    std::shared_ptr<std::vector<uint8_t>> bytes;

    static FileTextureData read(const fileManager::IFile& file);
    static std::shared_ptr<platform::texture::BitmapData> toBitmap(const platform::io::RgbaImage& image);
};

}  // namespace core::assets::textureManager::util

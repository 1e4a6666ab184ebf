/*
 * Picks the data from which a loaded file can become a texture. read() fills at most one of the
 * two fields, and both stay null when a non-binary file has no usable image.
 */
#include "core/assets/textureManager/util/FileTextureData.h"

#include <algorithm>

#include "core/assets/fileManager/FileInfo.h"

namespace core::assets::textureManager::util {

std::shared_ptr<platform::texture::BitmapData> FileTextureData::toBitmap(const platform::io::RgbaImage& image) {
    // The pixel count must match exactly, four bytes each, so 2 by 3 needs 24. Widening to size_t
    // first keeps the product from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        return nullptr;
    auto bitmap = std::make_shared<platform::texture::BitmapData>(image.width, image.height, 0);
    std::copy(image.pixels.begin(), image.pixels.end(), bitmap->pixels());
    return bitmap;
}

FileTextureData FileTextureData::read(const fileManager::IFile& file) {
    FileTextureData data;
    auto info = file.file();
    if (info && info->type() == fileManager::FileInfo::BINARY_TYPE) {
        data.bytes = file.bytes();
        // Without a shared buffer the content is copied, so bytes is never null for a binary file,
        // though it may be empty.
        if (!data.bytes) {
            auto content = file.content();
            data.bytes = std::make_shared<std::vector<uint8_t>>(content.begin(), content.end());
        }
    } else if (auto image = file.image()) {
        data.bitmap = toBitmap(*image);
    }
    return data;
}

}  // namespace core::assets::textureManager::util

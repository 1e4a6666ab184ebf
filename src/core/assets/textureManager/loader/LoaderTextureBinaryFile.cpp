/*
 * Turns PNG bytes held in memory into a registered texture. load posts the decoding to the main
 * loop, and onDecoded decodes, then passes the bitmap to the texture manager, whose callback
 * completes or fails the loader. A texture already registered under the path ends the work early
 * with success.
 */
#include "core/assets/textureManager/loader/LoaderTextureBinaryFile.h"

#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/textureManager/util/FileTextureData.h"
#include "platform/io/PngDecoder.h"
#include "platform/runtime/LoopQueue.h"

namespace core::assets::textureManager::loader {

LoaderTextureBinaryFile::LoaderTextureBinaryFile(fileManager::IFileManager* files,
                                                 std::weak_ptr<TextureManager> textures, std::string id,
                                                 std::string path, std::shared_ptr<std::vector<uint8_t>> bytes)
    : Loader(files, std::move(id), std::move(path)), _textures(std::move(textures)), _bytes(std::move(bytes)) {}

void LoaderTextureBinaryFile::load() {
    auto tm = _textures.lock();
    // A missing manager is not reported here; onDecoded fails the load when it finds none.
    if (tm && tm->isTexture(path())) {
        loadComplete();
        return;
    }
    // A repeated load does not queue a second decode.
    if (_decoding) return;
    _decoding = true;
    // Weak, so the queued task does not keep the loader alive; if it is gone, the task does
    // nothing.
    std::weak_ptr<ILoader> weak = weak_from_this();
    platform::runtime::LoopQueue::main().post([weak]() {
        if (auto self = std::static_pointer_cast<LoaderTextureBinaryFile>(weak.lock())) self->onDecoded();
    });
}

void LoaderTextureBinaryFile::onDecoded() {
    auto keep = shared_from_this();
    std::string error;
    std::optional<platform::io::RgbaImage> image;
    if (_bytes) image = platform::io::PngDecoder::decode(*_bytes, path(), error);
    // Drops this loader's hold on the encoded bytes as soon as they have been decoded.
    _bytes.reset();
    auto bitmap = image ? util::FileTextureData::toBitmap(*image) : nullptr;
    if (!bitmap) {
        // Null bytes skip the decoder and leave error empty, so path "icon" reports "cannot decode
        // icon".
        loadError(error.empty() ? "cannot decode " + path() : error);
        return;
    }
    setProgress(0.4);
    auto tm = _textures.lock();
    if (!tm) {
        loadError("no texture manager");
        return;
    }
    // Another request may have registered the name since load checked it.
    if (tm->isTexture(path())) {
        loadComplete();
        return;
    }
    std::weak_ptr<ILoader> weak = weak_from_this();
    std::string name = path();
    tm->createTexture(path(), false, bitmap, nullptr, {}, TextureManager::PRIORITY_LOW, [weak, name](bool ok) {
        auto self = std::static_pointer_cast<LoaderTextureBinaryFile>(weak.lock());
        if (!self) return;
        if (ok)
            self->loadComplete();
        else
            self->loadError("error create texture " + name);
    });
}

}  // namespace core::assets::textureManager::loader

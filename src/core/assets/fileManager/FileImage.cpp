/*
 * Decodes an image file through a URL loader and, when a target container is given, shows it
 * there. load() starts an attempt through initLoader(), and the loader's handlers lead to
 * onComplete() or onFailure(). onComplete() stores the image, shows it and then answers. Attempt
 * numbers discard handlers of a replaced or unloaded loader, and the container is held weakly, so
 * the file does not keep it alive.
 */
#include "core/assets/fileManager/FileImage.h"

#include "core/assets/fileManager/BoxFit.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/textureManager/util/FileTextureData.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Image.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/log/Log.h"

namespace core::assets::fileManager {

FileImage::FileImage(IFileInfoPtr info, std::shared_ptr<platform::scene::DisplayObjectContainer> parent, int width,
                     int height, std::string align, bool smoothing)
    : BaseFile(std::move(info)),
      _parent(parent),
      _width(width),
      _height(height),
      _align(std::move(align)),
      _smoothing(smoothing) {}

FileImage::~FileImage() {
    if (_loader) _loader->close();
}

// Creates the loader and also starts the download, so every call is a new attempt. It closes the
// previous loader and raises _attempt, so a repeated load() replaces one still running.
void FileImage::initLoader() {
    if (_loader) _loader->close();
    _loader = UrlLoading::create();
    uint64_t attempt = ++_attempt;
    std::weak_ptr<resourceManager::IResource> weak = weak_from_this();
    auto self = [weak, attempt]() -> std::shared_ptr<FileImage> {
        auto s = std::static_pointer_cast<FileImage>(weak.lock());
        return (s && s->_attempt == attempt && !s->_unloaded) ? s : nullptr;
    };
    IUrlLoader::Handlers h;
    h.progress = [self](uint64_t loaded, uint64_t total) {
        if (auto s = self()) s->setBytes(loaded, total);
    };
    h.complete = [self](IUrlLoader::Content content) {
        if (auto s = self()) s->onComplete(std::move(content.image));
    };
    h.failure = [self](std::string kind, std::string text) {
        if (auto s = self()) s->onFailure(kind, text);
    };
    _loader->load(path(), IUrlLoader::Format::IMAGE, std::move(h));
}

void FileImage::load() {
    // The order of the checks matters: a final failure also sets _unloaded, and testing that first
    // would leave the caller without an answer.
    if (hasFailed()) {
        dispatchError(path());
        return;
    }
    // Nothing here clears _unloaded, so an unloaded file that has not failed stays silent on
    // load().
    if (_unloaded) return;
    initLoader();
}

void FileImage::onComplete(std::shared_ptr<platform::io::RgbaImage> image) {
    if (_loader) _loader->close();
    _loader.reset();
    _image = std::move(image);
    // The file is marked loaded and shown before the answer, so listeners find image() filled and
    // the picture, if it could be made, already in place.
    setLoaded();
    show();
    dispatchComplete();
}

void FileImage::show() {
    auto parent = _parent.lock();
    // Without a container, or once it is gone, the file serves purely as a source of bitmap data.
    if (!parent || !_image) return;
    // Showing is a courtesy: a failure here leaves the file loaded.
    try {
        auto bitmap = textureManager::util::FileTextureData::toBitmap(*_image);
        if (!bitmap) return;
        // A lost context uploads the file's own decoded image again (no copy is kept for it).
        auto picture = std::make_shared<platform::scene::Image>(platform::texture::ConcreteTexture::fromBitmapData(
            *bitmap, false, 1, [image = _image](platform::texture::ConcreteTexture& t) {
                if (auto again = textureManager::util::FileTextureData::toBitmap(*image)) t.uploadBitmapData(*again);
            }));
        picture->setSmoothing(_smoothing ? platform::render::TextureSmoothing::Bilinear
                                         : platform::render::TextureSmoothing::None);
        parent->addChild(picture);
        // The fit uses the decoded pixel size. A 50x50 image in a 100x200 box is scaled by 4, and
        // the 200x200 result is clipped to the box.
        auto fit = BoxFit::compute(_image->width, _image->height, _width, _height, _align);
        picture->setScale(float(fit.scale));
        picture->setPosition(float(fit.x), float(fit.y));
        // The clip goes on the container, so it also applies to the container's other children.
        if (fit.masked)
            parent->setClipRect(platform::scene::Rectangle{float(fit.maskX), float(fit.maskY), float(fit.maskWidth),
                                                           float(fit.maskHeight)});
    } catch (const std::exception&) {
    }
}

void FileImage::onFailure(const std::string& kind, const std::string& text) {
    // Two failures lead to a new attempt; the third falls through to the final error.
    if (countFailure()) {
        initLoader();
        return;
    }
    platform::log::error("assets", "error load file, path " + path());
    setFailed();
    // unload() runs before the answer here, so listeners already see the file closed, and this
    // reference keeps it alive while they are called.
    auto keep = shared_from_this();
    unload();
    dispatchError((text.empty() ? kind : text) + "-" + path());
}

// Stops pending work but keeps _image, so image() still returns a picture that was decoded
// earlier. Raising _attempt silences handlers still on their way.
void FileImage::unload() {
    if (!_image && _loader) _loader->close();
    _loader.reset();
    ++_attempt;
    _unloaded = true;
}

}  // namespace core::assets::fileManager

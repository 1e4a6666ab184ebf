#include "core/assets/fileManager/FileImage.h"

#include "core/assets/fileManager/UrlLoading.h"
#include "platform/log/Log.h"

namespace core::assets::fileManager {

FileImage::FileImage(IFileInfoPtr info, int width, int height, std::string align, bool smoothing)
    : BaseFile(std::move(info)), _width(width), _height(height), _align(std::move(align)), _smoothing(smoothing) {}

FileImage::~FileImage() {
    if (_loader) _loader->close();
}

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
    h.complete = [self](std::string, std::shared_ptr<platform::io::RgbaImage> image) {
        if (auto s = self()) s->onComplete(std::move(image));
    };
    h.failure = [self](std::string kind, std::string text) {
        if (auto s = self()) s->onFailure(kind, text);
    };
    _loader->load(path(), IUrlLoader::Format::IMAGE, std::move(h));
}

void FileImage::load() {
    if (hasFailed()) {
        dispatchError(path());
        return;
    }
    if (_unloaded) return;
    initLoader();
}

void FileImage::onComplete(std::shared_ptr<platform::io::RgbaImage> image) {
    if (_loader) _loader->close();
    _loader.reset();
    _image = std::move(image);
    setLoaded();
    dispatchComplete();
}

void FileImage::onFailure(const std::string& kind, const std::string& text) {
    if (countFailure()) {
        initLoader();
        return;
    }
    platform::log::error("assets", "error load file, path " + path());
    setFailed();
    auto keep = shared_from_this();
    unload();
    dispatchError((text.empty() ? kind : text) + "-" + path());
}

void FileImage::unload() {
    if (!_image && _loader) _loader->close();
    _loader.reset();
    ++_attempt;
    _unloaded = true;
}

}  // namespace core::assets::fileManager

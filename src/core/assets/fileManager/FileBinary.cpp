/*
 * Downloads a file as text or bytes through a URL loader and retries failed attempts. load()
 * either answers at once from the known state or calls request(), whose handlers lead to
 * onComplete() or onFailure(). The _attempt number ties each handler to the request that created
 * it, so answers from a replaced or unloaded request are dropped.
 */
#include "core/assets/fileManager/FileBinary.h"

#include <stdexcept>

#include "core/assets/fileManager/FileInfo.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "platform/log/Log.h"

namespace core::assets::fileManager {

FileBinary::FileBinary(IFileInfoPtr info) : BaseFile(info) {
    // A null descriptor counts as undefined and therefore throws below, as an image type does.
    int type = info ? info->type() : FileInfo::UNDEFINED_TYPE;
    if (type == FileInfo::STRING_TYPE)
        _format = IUrlLoader::Format::TEXT;
    else if (type == FileInfo::BINARY_TYPE)
        _format = IUrlLoader::Format::BINARY;
    else
        throw std::invalid_argument("type not implemented");
    initLoader();
}

FileBinary::~FileBinary() {
    if (_loader) _loader->close();
}

// The view points into this file's own storage, so it must not be used after unload().
std::string_view FileBinary::content() const {
    if (_unloaded) return {};
    if (_bytes) return {reinterpret_cast<const char*>(_bytes->data()), _bytes->size()};
    return _text;
}

void FileBinary::initLoader() {
    if (_loader) _loader->close();
    _loader = UrlLoading::create();
}

void FileBinary::load() {
    // Checked first because a failed file is also unloaded: it must repeat its error instead of
    // starting a new download.
    if (hasFailed()) {
        dispatchError(path());
        return;
    }
    if (_unloaded) {
        _unloaded = false;
        _requested = false;
        initLoader();
    }
    if (isLoaded()) {
        dispatchComplete();
        return;
    }
    // A download is already running, and its answer will reach this caller's listener too.
    if (_requested) return;
    _requested = true;
    request();
}

void FileBinary::request() {
    if (!_loader) initLoader();
    uint64_t attempt = ++_attempt;
    // The handlers hold the file weakly, so a pending download does not keep it alive. While one
    // runs, the locked pointer does.
    std::weak_ptr<resourceManager::IResource> weak = weak_from_this();
    auto self = [weak, attempt]() -> std::shared_ptr<FileBinary> {
        auto s = std::static_pointer_cast<FileBinary>(weak.lock());
        return (s && s->_attempt == attempt && !s->_unloaded) ? s : nullptr;
    };
    IUrlLoader::Handlers h;
    h.progress = [self](uint64_t loaded, uint64_t total) {
        if (auto s = self()) s->setBytes(loaded, total);
    };
    h.complete = [self](IUrlLoader::Content loaded) {
        if (auto s = self()) s->onComplete(std::move(loaded));
    };
    h.failure = [self](std::string kind, std::string text) {
        if (auto s = self()) s->onFailure(kind, text);
    };
    _loader->load(path(), _format, std::move(h));
}

void FileBinary::onComplete(IUrlLoader::Content loaded) {
    _text = std::move(loaded.text);
    _bytes = std::move(loaded.bytes);
    const uint64_t size = content().size();
    // When no progress event gave a total, the received size serves as both counts, so progress()
    // ends at 1 for non-empty content.
    if (bytesTotal() == 0) setBytes(size, size);
    _requested = false;
    setLoaded();
    dispatchComplete();
}

void FileBinary::onFailure(const std::string& kind, const std::string& text) {
    // The first and second failures retry and the third is final, as countFailure() allows fewer
    // than MAX_ERROR_LOADED errors.
    if (countFailure()) {
        // Another attempt at once, over a fresh loader.
        initLoader();
        request();
        return;
    }
    std::string what = text.empty() ? kind : text;
    platform::log::error("assets", "ERROR:ERROR_LOAD + " + what + "-" + path());
    setFailed();
    _requested = false;
    // Listeners may drop the file during the dispatch, yet unload() still has to run on it
    // afterwards.
    auto keep = shared_from_this();
    dispatchError(what + "-" + path());
    unload();
}

void FileBinary::unload() {
    _unloaded = true;
    _requested = false;
    // Makes handlers of a request still under way fail their attempt check.
    ++_attempt;
    if (_loader) _loader->close();
    _loader.reset();
    _text.clear();
    _text.shrink_to_fit();
    // Gives up this file's share only; whoever took bytes() keeps the data.
    _bytes.reset();
}

}  // namespace core::assets::fileManager

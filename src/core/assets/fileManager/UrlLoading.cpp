#include "core/assets/fileManager/UrlLoading.h"

#include "platform/io/PackageLoader.h"
#include "platform/runtime/LoopQueue.h"

namespace core::assets::fileManager {

namespace {

std::filesystem::path& root() {
    static std::filesystem::path r;
    return r;
}

// One package loader per (root, main loop); rebuilt when either changes.
platform::io::PackageLoader& packageLoader() {
    static std::unique_ptr<platform::io::PackageLoader> loader;
    static platform::runtime::LoopQueue* loop = nullptr;
    auto& main = platform::runtime::LoopQueue::main();
    if (!loader || loop != &main || loader->root() != root()) {
        loader = std::make_unique<platform::io::PackageLoader>(root(), main);
        loop = &main;
    }
    return *loader;
}

// A URL under the package folder (the file manager's root path is the app's
// own folder) is read by its path inside the package; any other URL goes to
// the package loader as it is, which refuses what lies outside the package.
std::string packageRelative(const std::string& url) {
    std::string rootText = root().string();
    if (rootText.empty()) return url;
    if (rootText.back() != '/') rootText += '/';
    if (url.size() > rootText.size() && url.compare(0, rootText.size(), rootText) == 0)
        return url.substr(rootText.size());
    return url;
}

class PackageUrlLoader : public IUrlLoader {
public:
    ~PackageUrlLoader() override { close(); }

    void load(const std::string& fullUrl, Format format, Handlers h) override {
        close();
        std::string url = packageRelative(fullUrl);
        auto& pl = packageLoader();
        _owner = &pl;
        auto failure = [f = h.failure](const std::string& error) {
            if (f) f("ioError", error);
        };
        auto progress = h.progress;
        switch (format) {
            case Format::TEXT:
                _token = pl.loadText(url, {[c = h.complete](std::string text) { c({std::move(text), nullptr, nullptr}); },
                                           failure, progress});
                break;
            case Format::BINARY:
                _token = pl.loadBytes(url, {[c = h.complete](std::vector<std::uint8_t> bytes) {
                                                c({{}, std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)),
                                                   nullptr});
                                            },
                                            failure, progress});
                break;
            case Format::IMAGE:
                _token = pl.loadImage(url, {[c = h.complete](platform::io::RgbaImage image) {
                                                c({{}, nullptr, std::make_shared<platform::io::RgbaImage>(std::move(image))});
                                            },
                                            failure, progress});
                break;
        }
    }

    void close() override {
        // A loader rebuilt since (new loop or root) has dropped this request already.
        if (_token && _owner == &packageLoader()) _owner->cancel(_token);
        _token = 0;
        _owner = nullptr;
    }

private:
    platform::io::PackageLoader* _owner = nullptr;
    platform::io::PackageLoader::Token _token = 0;
};

UrlLoading::Creator& creator() {
    static UrlLoading::Creator c;
    return c;
}

}  // namespace

std::unique_ptr<IUrlLoader> UrlLoading::create() {
    if (creator()) return creator()();
    return std::make_unique<PackageUrlLoader>();
}

UrlLoading::Creator UrlLoading::setCreator(Creator c) {
    Creator previous = std::move(creator());
    creator() = std::move(c);
    return previous;
}

void UrlLoading::setPackageRoot(std::filesystem::path r) { root() = std::move(r); }
const std::filesystem::path& UrlLoading::packageRoot() { return root(); }

}  // namespace core::assets::fileManager

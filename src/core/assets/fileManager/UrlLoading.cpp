#include "core/assets/fileManager/UrlLoading.h"

#include "platform/runtime/LoopQueue.h"

namespace core::assets::fileManager {

namespace {

class UnavailableLoader : public IUrlLoader {
public:
    void load(const std::string& url, Format, Handlers handlers) override {
        auto alive = _alive;
        platform::runtime::LoopQueue::main().post([alive, url, h = std::move(handlers)]() {
            if (*alive && h.failure) h.failure("ioError", "no package loader for " + url);
        });
    }
    void close() override { *_alive = false; }
    ~UnavailableLoader() override { *_alive = false; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

UrlLoading::Creator& creator() {
    static UrlLoading::Creator c;
    return c;
}

}  // namespace

std::unique_ptr<IUrlLoader> UrlLoading::create() {
    if (creator()) return creator()();
    return std::make_unique<UnavailableLoader>();
}

UrlLoading::Creator UrlLoading::setCreator(Creator c) {
    Creator previous = std::move(creator());
    creator() = std::move(c);
    return previous;
}

}  // namespace core::assets::fileManager

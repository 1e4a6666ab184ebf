/*
 * Runs one loader and turns its report into a single COMPLETE or ERROR event for the resource's
 * own listeners. The first load() attaches two listeners and starts the loader; its answer passes
 * through completeLoad() or errorLoad(), which record the end before dispatchEnd() announces it. A
 * failed resource counts as ended too, so isLoaded() is then true and hasError() tells the two
 * cases apart.
 */
#include "core/assets/resourceManager/Resource.h"

#include "core/assets/AssetEvent.h"
#include "core/assets/resourceManager/loader/Loader.h"

namespace core::assets::resourceManager {

using platform::events::Event;
using platform::events::ListenerKey;

Resource::Resource(loader::ILoaderPtr loader) : _loader(std::move(loader)) {}

Resource::~Resource() { stopListening(); }

void Resource::stopListening() {
    if (_loader) _loader->removeListenersOf(this);
}

void Resource::load() {
    if (_ended) {
        dispatchEnd();
        return;
    }
    if (_started) return;
    // Set before the loader starts, so a load() called again from inside the loader's work returns
    // above.
    _started = true;
    // The loader stores these handlers, and a shared pointer in them would form a cycle with the
    // resource that owns the loader.
    std::weak_ptr<IResource> weak = weak_from_this();
    _loader->addEventListener(loader::Loader::COMPLETE_LOAD, ListenerKey::of(this, 1), [weak](Event&) {
        if (auto self = std::static_pointer_cast<Resource>(weak.lock())) self->completeLoad();
    });
    _loader->addEventListener(loader::Loader::ERROR_LOAD, ListenerKey::of(this, 2), [weak](Event& e) {
        if (auto self = std::static_pointer_cast<Resource>(weak.lock())) self->errorLoad(e.data()[AssetEvent::TEXT].str());
    });
    // The loader may end inside load(), and a listener may then release this resource; the local
    // copy keeps the loader alive until the call returns.
    auto keepLoader = _loader;
    keepLoader->load();
}

void Resource::completeLoad() {
    if (_ended) return;
    stopListening();
    _ended = true;
    dispatchEnd();
}

void Resource::errorLoad(std::string text) {
    if (_ended) return;
    stopListening();
    _ended = true;
    _error = true;
    _errorText = std::move(text);
    dispatchEnd();
}

void Resource::dispatchEnd() {
    // A listener may drop the last outside reference during the dispatch. This needs a resource
    // that is owned by a shared pointer.
    auto keep = shared_from_this();
    if (_error) {
        platform::data::Value data;
        // A failure without text is reported by its path, so an empty text for "a/b.png" sends
        // "a/b.png".
        data[AssetEvent::TEXT] = _errorText.empty() ? path() : _errorText;
        dispatchEventWith(AssetEvent::ERROR, false, std::move(data));
    } else {
        dispatchEventWith(AssetEvent::COMPLETE);
    }
}

}  // namespace core::assets::resourceManager

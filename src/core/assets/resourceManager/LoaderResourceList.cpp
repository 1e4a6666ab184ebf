/*
 * Waits for a group of resources obtained from the resource manager and reports their joint
 * result. Adding asks the manager for each resource; load() starts none of them itself but checks
 * what has already ended and listens for the rest. Completion is judged by asking the resources
 * again, not by counting events.
 */
#include "core/assets/resourceManager/LoaderResourceList.h"

#include "core/assets/AssetEvent.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/assets/resourceManager/Resource.h"
#include "platform/log/Log.h"

namespace core::assets::resourceManager {

using platform::events::Event;
using platform::events::ListenerKey;

LoaderResourceList::~LoaderResourceList() { stopListening(); }

void LoaderResourceList::add(IResourcePtr r) {
    // The manager returns null for an unknown id, and such a request leaves no entry to wait for.
    if (r) _resources.push_back(std::move(r));
}

void LoaderResourceList::addStringFile(const std::string& path) { add(_manager->createStringFile(path)); }
void LoaderResourceList::addImageFile(const std::string& path) { add(_manager->createImageFile(path)); }
void LoaderResourceList::addBinaryFile(const std::string& path) { add(_manager->createBinaryFile(path)); }
void LoaderResourceList::addResource(const std::string& id, const std::string& path,
                                     const platform::data::List& extra) {
    add(_manager->createResource(id, path, extra));
}

bool LoaderResourceList::allEnded() const {
    // An empty list counts as ended, so load() completes it at once.
    for (const auto& r : _resources)
        if (!r->isLoaded()) return false;
    return true;
}

void LoaderResourceList::load() {
    if (_loadedOnce) return;
    _loadedOnce = true;
    auto keep = shared_from_this();
    // A resource that failed before the start is a failure, not a success.
    for (const auto& r : _resources) {
        // Has to come before the allEnded() test, since isLoaded() is true after a failure too.
        auto res = std::dynamic_pointer_cast<Resource>(r);
        if (res && res->hasError()) {
            // Clears _resources, so the loop over it must not go on.
            onError(res->path());
            return;
        }
    }
    if (allEnded()) {
        dispatchEventWith(AssetEvent::COMPLETE);
        return;
    }
    std::weak_ptr<ILoaderResourceList> weak = weak_from_this();
    for (auto& r : _resources) {
        r->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, 1), [weak](Event&) {
            if (auto self = std::static_pointer_cast<LoaderResourceList>(weak.lock())) self->onComplete();
        });
        r->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, 2), [weak](Event& e) {
            if (auto self = std::static_pointer_cast<LoaderResourceList>(weak.lock()))
                self->onError(e.data()[AssetEvent::TEXT].str());
        });
    }
}

void LoaderResourceList::stopListening() {
    for (auto& r : _resources) r->removeListenersOf(this);
}

void LoaderResourceList::onComplete() {
    // With three resources, one of them ended before load(), the first event leaves one open and
    // returns; the second completes the list.
    if (!allEnded()) return;
    auto keep = shared_from_this();
    stopListening();
    dispatchEventWith(AssetEvent::COMPLETE);
}

void LoaderResourceList::onError(const std::string& text) {
    auto keep = shared_from_this();
    stopListening();
    _resources.clear();
    // With _resources empty allEnded() is true, so this flag is what keeps isLoaded() false after
    // a failure.
    _forgotten = true;
    platform::data::Value data;
    data[AssetEvent::TEXT] = text;
    dispatchEventWith(AssetEvent::ERROR, false, std::move(data));
}

bool LoaderResourceList::isLoaded() const { return !_forgotten && allEnded(); }

IResourcePtr LoaderResourceList::getResource(const std::string& path) const {
    // For a path added twice the first entry wins; after a failure nothing is found.
    for (const auto& r : _resources)
        if (r->path() == path) return r;
    platform::log::error("assets", "this path not founded");
    return nullptr;
}

}  // namespace core::assets::resourceManager

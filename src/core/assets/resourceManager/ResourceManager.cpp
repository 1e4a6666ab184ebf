/*
 * Creates resources from registered factory pairs and limits how many are in the loading queue at
 * a time. A request picks a loader factory by id, enqueue() wraps the new loader in a resource and
 * places it in _loading or, when that is full, in _pending. initiateQueueLoading() starts what is
 * in _loading; from then on each end reported to onResourceEnd() frees a place and starts the next
 * waiting resource. The factories must be registered, by initialize() or by hand, before the first
 * request.
 */
#include "core/assets/resourceManager/ResourceManager.h"

#include <algorithm>

#include "core/assets/AssetEvent.h"
#include "core/assets/resourceManager/LoaderResourceList.h"
#include "core/assets/resourceManager/factory/LoaderFactoryBinary.h"
#include "core/assets/resourceManager/factory/LoaderFactoryImage.h"
#include "core/assets/resourceManager/factory/LoaderFactoryString.h"
#include "core/assets/resourceManager/factory/ResourceFactoryBase.h"
#include "core/assets/resourceManager/factory/ResourceFactoryBinary.h"
#include "core/assets/resourceManager/factory/ResourceFactoryImage.h"
#include "core/assets/resourceManager/factory/ResourceFactoryString.h"
#include "platform/log/Log.h"

namespace core::assets::resourceManager {

using platform::events::Event;
using platform::events::ListenerKey;

ResourceManager::ResourceManager(fileManager::IFileManager* fileManager) : _fileManager(fileManager) {}

ResourceManager::~ResourceManager() { destroy(); }

void ResourceManager::initialize() {
    // Empties the queues and the factory table first, so a second call starts afresh; factories
    // registered by hand before this call are lost and have to be registered after it.
    destroy();
    _baseFactory = std::make_shared<factory::ResourceFactoryBase>();
    registeredFactory(std::string(factory::LoaderFactoryString::ID), std::make_shared<factory::LoaderFactoryString>(_fileManager),
                      std::make_shared<factory::ResourceFactoryString>());
    registeredFactory(std::string(factory::LoaderFactoryImage::ID), std::make_shared<factory::LoaderFactoryImage>(_fileManager),
                      std::make_shared<factory::ResourceFactoryImage>());
    registeredFactory(std::string(factory::LoaderFactoryBinary::ID), std::make_shared<factory::LoaderFactoryBinary>(_fileManager),
                      std::make_shared<factory::ResourceFactoryBinary>());
}

void ResourceManager::destroy() {
    // Loads in progress go on; the manager only stops hearing them.
    for (auto& r : _loading) r->removeListenersOf(this);
    _loading.clear();
    // Waiting resources have no listeners of the manager yet, so clearing the queue is enough.
    _pending.clear();
    _factories.clear();
}

void ResourceManager::registeredFactory(const std::string& id, std::shared_ptr<factory::ILoaderFactory> loaderFactory,
                                        std::shared_ptr<factory::IResourceFactory> resourceFactory) {
    // A later registration under the same id replaces the earlier one. A null loader factory makes
    // requests for the id fail, while a null resource factory falls back to the base one in
    // enqueue().
    _factories[id] = Registration{std::move(loaderFactory), std::move(resourceFactory)};
}

// Makes a new resource on every call, even for a path that is already queued; createResource() is
// the one that reuses entries.
IResourcePtr ResourceManager::createFile(const std::string& id, const std::string& path) {
    auto it = _factories.find(id);
    if (it == _factories.end() || !it->second.loader) {
        platform::log::error("assets", "type factoryLoader not registered");
        return nullptr;
    }
    return enqueue(it->second.loader->create(id, path));
}

IResourcePtr ResourceManager::createStringFile(const std::string& path) {
    return createFile(std::string(factory::LoaderFactoryString::ID), path);
}
IResourcePtr ResourceManager::createImageFile(const std::string& path) {
    return createFile(std::string(factory::LoaderFactoryImage::ID), path);
}
IResourcePtr ResourceManager::createBinaryFile(const std::string& path) {
    return createFile(std::string(factory::LoaderFactoryBinary::ID), path);
}

IResourcePtr ResourceManager::createResource(const std::string& id, const std::string& path,
                                             const platform::data::List& extra) {
    auto it = _factories.find(id);
    if (it == _factories.end() || !it->second.loader) {
        platform::log::error("assets", "type factoryLoader not registered");
        return nullptr;
    }
    // A request with the same id and path shares the queued resource, and its extra arguments are
    // not compared. Ended resources have left both queues, so asking again after the end creates a
    // new one.
    for (const auto* queue : {&_loading, &_pending}) {
        for (const auto& r : *queue) {
            if (r->path() == path && r->resourceId() == id) return r;
        }
    }
    auto factory = it->second.loader;  // the factory may re-register while creating
    return enqueue(factory->create(id, path, extra));
}

std::shared_ptr<ILoaderResourceList> ResourceManager::createResourceList() {
    return std::make_shared<LoaderResourceList>(this);
}

IResourcePtr ResourceManager::enqueue(loader::ILoaderPtr loader) {
    if (!loader) return nullptr;
    std::shared_ptr<factory::IResourceFactory> wrap = _baseFactory;
    // Looked up by the id the loader reports, which decides the resource type even if the request
    // used another id.
    auto it = _factories.find(loader->resourceId());
    if (it != _factories.end() && it->second.resource) wrap = it->second.resource;
    // Covers factories registered by hand without initialize(), when there is no base factory.
    if (!wrap) wrap = std::make_shared<factory::ResourceFactoryBase>();
    IResourcePtr resource = wrap->create(std::move(loader));
    // Nothing is started here, even when there is room. With a limit of 2, for example, A and B
    // enter _loading and C waits in _pending until one of them ends.
    if (_loading.size() < MAX_LOADING_QUEUE) {
        _loading.push_back(resource);
        listen(resource);
    } else {
        _pending.push_back(resource);
    }
    return resource;
}

void ResourceManager::listen(const IResourcePtr& resource) {
    IResource* raw = resource.get();
    // The raw pointer avoids a cycle, since the resource itself stores this handler; _loading
    // keeps the resource alive while the manager listens.
    auto handler = [this, raw](Event&) { onResourceEnd(raw); };
    resource->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, 1), handler);
    resource->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, 2), handler);
}

void ResourceManager::initiateQueueLoading() {
    // Resources that end inside load() leave the queue during the pass; each
    // other one is reached once.
    std::vector<IResourcePtr> snapshot = _loading;
    for (auto& r : snapshot) {
        // Skips an entry that ended earlier in this pass. Resources promoted from _pending
        // meanwhile are not in the snapshot, but onResourceEnd() has already started them.
        if (std::find(_loading.begin(), _loading.end(), r) == _loading.end()) continue;
        r->load();
    }
}

void ResourceManager::onResourceEnd(IResource* resource) {
    // Erasing the queue entry below may release the last other reference while the resource is
    // still dispatching its event.
    IResourcePtr keep = resource->shared_from_this();
    // An ended resource answers again on a later load(), and the manager must not hear that as
    // another end.
    resource->removeListenersOf(this);
    // The entry that ended leaves the queue (by identity: another resource of the
    // same path but another loader keeps its place).
    auto it = std::find_if(_loading.begin(), _loading.end(), [&](const IResourcePtr& r) { return r.get() == resource; });
    if (it == _loading.end()) return;
    _loading.erase(it);
    // Waiting resources move up in request order, one for each place freed.
    if (!_pending.empty() && _loading.size() < MAX_LOADING_QUEUE) {
        IResourcePtr next = _pending.front();
        _pending.erase(_pending.begin());
        _loading.push_back(next);
        listen(next);
        // Comes last because load() may end at once and re-enter this method, which then needs the
        // entry queued and listened to. A waiting resource that its user has already loaded to the
        // end also answers here and passes its place on.
        next->load();
    }
}

}  // namespace core::assets::resourceManager

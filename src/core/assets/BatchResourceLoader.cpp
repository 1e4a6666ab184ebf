/*
 * Loads a group of files and resources and reports one result for them. Entries are kept by path
 * in two maps: load() starts the files itself, while the resources wait for the manager's queue.
 * Each pending entry gets a listener for success and one for failure, which feed the counters or
 * end the batch. Once _answered is set, later entry events are ignored. The batch must be owned by
 * a shared_ptr, since load() calls shared_from_this().
 */
#include "core/assets/BatchResourceLoader.h"

#include <stdexcept>

#include "core/assets/AssetEvent.h"
#include "core/assets/fileManager/BaseFile.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/assets/resourceManager/Resource.h"
#include "platform/log/Log.h"

namespace core::assets {

using platform::events::Event;
using platform::events::ListenerKey;
using resourceManager::IResourcePtr;

namespace {
// An entry that ended with failure (a failed file or resource) is no success.
bool hasFailed(const IResourcePtr& r) {
    if (auto res = std::dynamic_pointer_cast<resourceManager::Resource>(r)) return res->hasError();
    if (auto file = std::dynamic_pointer_cast<fileManager::BaseFile>(r)) return file->hasFailed();
    return false;
}
}  // namespace

BatchResourceLoader::BatchResourceLoader(resourceManager::IResourceManager* manager) : _manager(manager) {}

BatchResourceLoader::~BatchResourceLoader() { stopListening(); }

// A path is unique across both maps. Null and repeated entries are dropped before _expected grows,
// because a counted entry that is not stored could never complete and the batch would wait
// forever.
void BatchResourceLoader::add(const IResourcePtr& resource) {
    if (!resource) return;
    std::string path = resource->path();
    if (_files.count(path) || _resources.count(path)) {
        platform::log::error("assets", "the file has already been added");
        return;
    }
    ++_expected;
    if (std::dynamic_pointer_cast<fileManager::IFile>(resource))
        _files[path] = resource;
    else
        _resources[path] = resource;
}

IResourcePtr BatchResourceLoader::getResourceLoadeded(const std::string& path) const {
    if (auto it = _files.find(path); it != _files.end()) return it->second;
    if (auto it = _resources.find(path); it != _resources.end()) return it->second;
    return nullptr;
}

std::vector<IResourcePtr> BatchResourceLoader::entries() const {
    std::vector<IResourcePtr> all;
    for (auto& [p, f] : _files) all.push_back(f);
    for (auto& [p, r] : _resources) all.push_back(r);
    return all;
}

void BatchResourceLoader::load() {
    // A listener may release the last outside reference during a dispatch, so this one keeps the
    // batch alive until the call returns.
    auto keep = shared_from_this();
    auto all = entries();
    bool failedBefore = false;
    bool allLoaded = true;
    for (auto& e : all) {
        if (!e->isLoaded()) allLoaded = false;
        if (e->isLoaded() && hasFailed(e)) failedBefore = true;
    }
    // An entry that failed before the start is a failure, not a success.
    if (failedBefore) {
        _answered = true;
        platform::data::Value data;
        // Names the first failed entry in entries() order: files before resources, each group
        // sorted by path.
        for (auto& e : all)
            if (e->isLoaded() && hasFailed(e)) {
                data[AssetEvent::TEXT] = e->path();
                break;
            }
        dispatchEventWith(AssetEvent::ERROR, false, std::move(data));
        return;
    }
    // An empty batch also ends here, since no entry has cleared allLoaded, and answers "complete"
    // inside the call.
    if (allLoaded) {
        _answered = true;
        dispatchEventWith(AssetEvent::COMPLETE);
        return;
    }
    // Entries hold their listeners, so a strong reference here would tie the batch's lifetime to
    // theirs.
    std::weak_ptr<BatchResourceLoader> weak = weak_from_this();
    auto listen = [&](const IResourcePtr& e) {
        std::string path = e->path();
        e->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, 1), [weak, path](Event&) {
            if (auto self = weak.lock()) self->onEntryComplete(path);
        });
        e->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, 2), [weak](Event& ev) {
            if (auto self = weak.lock()) self->onEntryError(ev.data()[AssetEvent::TEXT].str());
        });
    };
    // Starting is put off until every entry has been counted or given its listeners. A file may
    // answer inside load(), and an early answer would otherwise meet an incomplete _done. With
    // three entries of which one is loaded, _done starts at 1 and the two events bring it to 3.
    std::vector<IResourcePtr> toStart;
    for (auto& [p, f] : _files) {
        if (f->isLoaded()) {
            ++_done;
            continue;
        }
        listen(f);
        toStart.push_back(f);
    }
    for (auto& [p, r] : _resources) {
        if (r->isLoaded()) {
            ++_done;
            continue;
        }
        listen(r);
    }
    for (auto& f : toStart) {
        // An error raised inside an earlier load() has already ended the batch, so the remaining
        // files are not started.
        if (_answered) break;
        f->load();
    }
    if (!_answered && _manager) _manager->initiateQueueLoading();
}

void BatchResourceLoader::stopListening() {
    for (auto& e : entries()) e->removeListenersOf(this);
}

// A second "complete" from the same path would push _done to _expected while another entry is
// still pending, so it throws instead of being counted.
void BatchResourceLoader::onEntryComplete(const std::string& path) {
    if (_answered) return;
    ++_done;
    if (_completed.count(path)) throw std::logic_error("Loading bug wasn't fixed" + path);
    _completed.insert(path);
    if (_done == _expected) {
        auto keep = shared_from_this();
        // Listeners go before the dispatch, so no entry can call back into a batch that has
        // already answered.
        stopListening();
        _finished = true;
        _answered = true;
        dispatchEventWith(AssetEvent::COMPLETE);
    }
}

// The first failure ends the batch without waiting for the other entries; their loading is not
// cancelled here.
void BatchResourceLoader::onEntryError(const std::string& text) {
    if (_answered) return;
    auto keep = shared_from_this();
    stopListening();
    _answered = true;
    platform::data::Value data;
    data[AssetEvent::TEXT] = text;
    dispatchEventWith(AssetEvent::ERROR, false, std::move(data));
}

void BatchResourceLoader::destroy() {
    stopListening();
    // Resources have nothing to unload, and the files belong to the file cache
    // (other readers still use them), so entries are only forgotten.
    _files.clear();
    _resources.clear();
    _destroyed = true;
}

// Asks the entries themselves instead of the counters, so it also holds before load(). An empty
// batch counts as loaded until destroy() is called.
bool BatchResourceLoader::isLoaded() const {
    if (_destroyed) return false;
    for (auto& e : entries())
        if (!e->isLoaded()) return false;
    return true;
}

// Counts whole entries, not bytes: one of four done gives 0.25. The zero check avoids dividing by
// zero for an empty batch.
double BatchResourceLoader::progress() const {
    if (_finished) return 1;
    if (_expected == 0) return 0;
    return double(_done) / double(_expected);
}

}  // namespace core::assets

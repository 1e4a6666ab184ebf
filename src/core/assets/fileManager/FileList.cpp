/*
 * Gathers several files from a file manager and turns their separate answers into one. load()
 * records the files by name, listens to those not yet loaded, then starts them; the callbacks
 * count towards the total or end the list at the first failure. Cached files can outlive the list,
 * so their listeners hold it only weakly.
 */
#include "core/assets/fileManager/FileList.h"

#include <algorithm>

#include "core/assets/AssetEvent.h"
#include "core/assets/fileManager/IFileManager.h"
#include "platform/log/Log.h"

namespace core::assets::fileManager {

using platform::events::Event;
using platform::events::ListenerKey;

FileList::FileList(IFileManager* manager, std::vector<IFileInfoPtr> infos, bool cache)
    : _manager(manager), _infos(std::move(infos)), _cache(cache), _expected(_infos.size()) {}

FileList::~FileList() { stopListening(); }

void FileList::load() {
    auto keep = shared_from_this();
    _unloaded = false;
    std::weak_ptr<FileList> weak = weak_from_this();
    for (const auto& info : _infos) {
        if (!info || _files.count(info->name())) continue;
        // Must be asked before the create call, which may itself put the file in the cache.
        bool cachedBefore = _manager->getFile(info->name()) != nullptr;
        IFilePtr file = _manager->createFileFromFileInfo(info, _cache);
        if (!file) continue;
        if (!cachedBefore && !_cache) _own.insert(file.get());
        _files[info->name()] = file;
        if (file->isLoaded()) {
            ++_done;
            continue;
        }
        file->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, 1), [weak](Event&) {
            if (auto self = weak.lock()) self->onFileComplete();
        });
        file->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, 2), [weak](Event& e) {
            if (auto self = weak.lock()) self->onFileError(e.data()[AssetEvent::TEXT].str());
        });
        if (std::find(_started.begin(), _started.end(), file) == _started.end()) _started.push_back(file);
    }
    // One file per name, even when a name is listed twice.
    _expected = _files.size();
    // Start only after every file is recorded, so an answer inside load() finds the list whole.
    std::vector<IFilePtr> toStart = _started;
    bool allIn = true;
    for (auto& [name, f] : _files)
        if (!f->isLoaded()) allIn = false;
    // An empty list also passes and answers inside load(), so its listeners must be added
    // beforehand.
    if (allIn) {
        stopListening();
        dispatchEventWith(AssetEvent::COMPLETE);
        return;
    }
    // Walks a copy because onFileError() clears _started, which would invalidate iterators into
    // it.
    for (auto& f : toStart) {
        if (_started.empty()) break;  // the list already answered "error"
        f->load();
    }
}

void FileList::stopListening() {
    for (auto& f : _started) f->removeListenersOf(this);
}

void FileList::onFileComplete() {
    ++_done;
    // Files found loaded were counted in load(): of three files with one already in, _done starts
    // at 1 and the second event brings it to 3.
    if (_done != _expected) return;
    auto keep = shared_from_this();
    stopListening();
    dispatchEventWith(AssetEvent::COMPLETE);
}

void FileList::onFileError(const std::string& text) {
    auto keep = shared_from_this();
    // Detaching first keeps a second failing file from causing another answer, and must happen
    // while _started still names the files.
    stopListening();
    unloadOwn();
    _started.clear();
    platform::data::Value data;
    data[AssetEvent::TEXT] = text;
    dispatchEventWith(AssetEvent::ERROR, false, std::move(data));
}

void FileList::unloadOwn() {
    for (auto& [name, f] : _files)
        if (_own.count(f.get())) f->unload();
}

bool FileList::isLoaded() const {
    // unload() empties the map, and the loop over an empty map would answer true.
    if (_unloaded) return false;
    for (const auto& [name, f] : _files)
        if (!f->isLoaded()) return false;
    return true;
}

IFilePtr FileList::getLoadedFile(const std::string& name) const {
    auto it = _files.find(name);
    if (it != _files.end()) return it->second;
    platform::log::error("assets", "file not founded");
    return nullptr;
}

void FileList::unload() {
    stopListening();
    _infos.clear();
    _started.clear();
    // Runs while _files still holds the files that the bare addresses in _own refer to.
    unloadOwn();
    _files.clear();
    _own.clear();
    _unloaded = true;
}

}  // namespace core::assets::fileManager

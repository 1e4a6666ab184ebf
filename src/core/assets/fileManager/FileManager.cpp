/*
 * Creates file objects from descriptors and shares them through a cache keyed by descriptor name.
 * Lists and direct callers go through the same creation step, so both get the cached object when
 * there is one, while icons bypass the cache and are held only until they answer.
 */
#include "core/assets/fileManager/FileManager.h"

#include "core/assets/fileManager/FileBinary.h"
#include "core/assets/fileManager/FileImage.h"
#include "core/assets/fileManager/FileInfo.h"
#include "core/assets/fileManager/FileList.h"
#include "core/assets/AssetEvent.h"
#include "platform/scene/Sprite.h"

namespace core::assets::fileManager {

void FileManager::initialize() {
    _cache.clear();
    _rootPath.clear();
}

void FileManager::destroy() {
    _cache.clear();
    _icons.clear();
}

std::shared_ptr<platform::scene::Sprite> FileManager::loadIcon(const std::string& path, int width, int height,
                                                               const std::string& align, bool smoothing) {
    auto container = std::make_shared<platform::scene::Sprite>();
    auto file = std::make_shared<FileImage>(std::make_shared<FileInfo>(path), container, width, height, align, smoothing);
    const IFile* key = file.get();
    // Captures the bare address, since a shared pointer kept in the file's own listener would make
    // the file own itself.
    auto done = [this, key](platform::events::Event&) { _icons.erase(key); };
    file->addEventListener(AssetEvent::COMPLETE, done);
    file->addEventListener(AssetEvent::ERROR, done);
    _icons[key] = file;
    file->load();
    return container;
}

IFilePtr FileManager::createFileFromFileInfo(const IFileInfoPtr& info, bool cache, bool addRoot) {
    if (!info) return nullptr;
    auto it = _cache.find(info->name());
    if (it != _cache.end()) return it->second;
    // A cache hit returns before this and leaves the descriptor alone; a descriptor used for two
    // uncached files would be prefixed twice.
    if (addRoot) info->addRootPath(_rootPath);
    IFilePtr file;
    if (info->type() == FileInfo::IMAGE_TYPE)
        file = std::make_shared<FileImage>(info);
    else
        file = std::make_shared<FileBinary>(info);
    // FileBinary throws for a type it does not know, so such a file never reaches the cache.
    if (cache) _cache[info->name()] = file;
    return file;
}

std::shared_ptr<FileList> FileManager::createFilesFromFileInfoList(std::vector<IFileInfoPtr> infos, bool cache) {
    return std::make_shared<FileList>(this, std::move(infos), cache);
}

IFilePtr FileManager::getFile(const std::string& path) const {
    auto it = _cache.find(path);
    return it == _cache.end() ? nullptr : it->second;
}

IFileInfoPtr FileManager::createFileInfo(const std::string& path) const { return std::make_shared<FileInfo>(path); }

}  // namespace core::assets::fileManager

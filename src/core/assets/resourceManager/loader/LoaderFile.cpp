#include "core/assets/resourceManager/loader/LoaderFile.h"

#include "core/assets/AssetEvent.h"
#include "core/assets/fileManager/FileInfo.h"
#include "core/assets/fileManager/IFileManager.h"

namespace core::assets::resourceManager::loader {

using platform::events::Event;
using platform::events::ListenerKey;

LoaderFile::LoaderFile(fileManager::IFileManager* fm, std::string id, std::string path, int fileType, bool cache)
    : Loader(fm, std::move(id), std::move(path)), _fileType(fileType), _cache(cache) {}

LoaderFile::~LoaderFile() { stopListening(); }

void LoaderFile::stopListening() {
    if (_file) _file->removeListenersOf(this);
}

void LoaderFile::load() {
    auto keep = shared_from_this();
    _file = fileManager()->createFileFromFileInfo(std::make_shared<fileManager::FileInfo>(path(), _fileType), _cache);
    std::weak_ptr<ILoader> weak = weak_from_this();
    _file->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, 1), [weak](Event&) {
        auto self = std::static_pointer_cast<LoaderFile>(weak.lock());
        if (!self || !self->_file) return;
        self->stopListening();
        auto file = std::move(self->_file);
        self->takeContent(*file);
        self->loadComplete();
    });
    _file->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, 2), [weak](Event& e) {
        auto self = std::static_pointer_cast<LoaderFile>(weak.lock());
        if (!self || !self->_file) return;
        self->stopListening();
        auto file = std::move(self->_file);
        file->unload();
        self->loadError(e.data()[AssetEvent::TEXT].str());
    });
    auto file = _file;
    file->load();
}

}  // namespace core::assets::resourceManager::loader

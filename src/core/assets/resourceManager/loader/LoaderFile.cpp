/*
 * Runs one file load: create the file, listen to it, start it, then pass the result to the
 * subclass and report the end.
 */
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
    // Listeners go on before load(), so an end reported during that call is not missed. The
    // content is taken before loadComplete(), so listeners find it ready.
    awaitSource(&LoaderFile::_file, [](LoaderFile& self, fileManager::IFile& file) {
        self.takeContent(file);
        self.loadComplete();
    });
    // awaitSource empties _file when the load ends, which may be inside load(); this copy keeps
    // the file alive until then.
    auto file = _file;
    file->load();
}

}  // namespace core::assets::resourceManager::loader

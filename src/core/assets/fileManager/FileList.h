#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/assets/fileManager/IFile.h"
#include "core/assets/fileManager/IFileInfo.h"
#include "platform/events/EventDispatcher.h"

namespace core::assets::fileManager {

class IFileManager;

// A few files loaded together: "complete" when all are in, "error" at the first
// failure. It unloads only the files it created itself (never a cached one).
class FileList : public platform::events::EventDispatcher, public std::enable_shared_from_this<FileList> {
public:
    FileList(IFileManager* manager, std::vector<IFileInfoPtr> infos, bool cache = false);
    ~FileList() override;

    bool isLoaded() const;
    IFilePtr getLoadedFile(const std::string& name) const;
    void load();
    void unload();

private:
    void stopListening();
    void onFileComplete();
    void onFileError(const std::string& text);
    void unloadOwn();

    IFileManager* _manager;
    std::vector<IFileInfoPtr> _infos;
    bool _cache;
    size_t _expected;
    size_t _done = 0;
    bool _unloaded = false;
    std::vector<IFilePtr> _started;
    std::map<std::string, IFilePtr> _files;
    std::set<const IFile*> _own;  // created by this list and not cached
};

}  // namespace core::assets::fileManager

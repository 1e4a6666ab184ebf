/*
 * Concrete file manager whose state is the cache, the root path and the icon files awaiting an
 * answer. initialize() clears the root as well as the cache, so setRootPath() belongs after it and
 * before files are created, because the prefix is applied at creation.
 */
#pragma once
#include <map>

#include "core/assets/fileManager/IFileManager.h"

namespace core::assets::fileManager {

class FileManager : public IFileManager {
public:
    FileManager() = default;

    void initialize() override;
    // Drops the cache without unloading the files.
    void destroy() override;
    const std::string& rootPath() const override { return _rootPath; }
    void setRootPath(std::string root) override { _rootPath = std::move(root); }
    IFilePtr createFileFromFileInfo(const IFileInfoPtr& info, bool cache = true, bool addRoot = true) override;
    std::shared_ptr<FileList> createFilesFromFileInfoList(std::vector<IFileInfoPtr> infos, bool cache = false) override;
    // True from the moment a file is cached, even while it is still loading.
    bool isLoadedFile(const std::string& path) const override { return _cache.count(path) != 0; }
    std::shared_ptr<platform::scene::Sprite> loadIcon(const std::string& path, int width = -1, int height = -1,
                                                      const std::string& align = "center",
                                                      bool smoothing = false) override;
    IFilePtr getFile(const std::string& path) const override;
    IFileInfoPtr createFileInfo(const std::string& path) const override;

    size_t cacheSize() const { return _cache.size(); }

private:
    std::map<std::string, IFilePtr> _cache;
    std::string _rootPath;
    // The key is the file's own address, which lets its listener erase the entry without owning
    // the file.
    std::map<const IFile*, IFilePtr> _icons;  // icon files until they answer
};

}  // namespace core::assets::fileManager

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/IFile.h"
#include "core/assets/fileManager/IFileInfo.h"

namespace platform::scene {
class Sprite;
}

namespace core::assets::fileManager {

class FileList;

// The package's files, cached under the path exactly as the caller wrote it.
class IFileManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::assets::fileManager::IFileManager";

    virtual ~IFileManager() = default;
    virtual void initialize() = 0;
    virtual void destroy() = 0;
    virtual const std::string& rootPath() const = 0;
    virtual void setRootPath(std::string root) = 0;
    virtual IFilePtr createFileFromFileInfo(const IFileInfoPtr& info, bool cache = true, bool addRoot = true) = 0;
    virtual std::shared_ptr<FileList> createFilesFromFileInfoList(std::vector<IFileInfoPtr> infos,
                                                                  bool cache = false) = 0;
    virtual bool isLoadedFile(const std::string& path) const = 0;
    // A new container at once, filled with the image (fitted into the box when
    // width and height are given) once it has loaded; no root, no cache, no event.
    virtual std::shared_ptr<platform::scene::Sprite> loadIcon(const std::string& path, int width = -1, int height = -1,
                                                              const std::string& align = "center",
                                                              bool smoothing = false) = 0;
    // The cached file under this exact path, else null.
    virtual IFilePtr getFile(const std::string& path) const = 0;
    virtual IFileInfoPtr createFileInfo(const std::string& path) const = 0;
};

}  // namespace core::assets::fileManager

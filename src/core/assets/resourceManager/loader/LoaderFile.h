#pragma once
#include <memory>

#include "core/assets/fileManager/IFile.h"
#include "core/assets/resourceManager/loader/Loader.h"

namespace core::assets::resourceManager::loader {

// Loads one file of a fixed type through the file manager and keeps its result.
class LoaderFile : public Loader {
public:
    LoaderFile(fileManager::IFileManager* fileManager, std::string id, std::string path, int fileType, bool cache);
    ~LoaderFile() override;
    void load() override;

protected:
    virtual void takeContent(const fileManager::IFile& file) = 0;

private:
    void stopListening();
    int _fileType;
    bool _cache;
    fileManager::IFilePtr _file;
};

}  // namespace core::assets::resourceManager::loader

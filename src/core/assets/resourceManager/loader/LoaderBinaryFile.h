/*
 * Declares the loader for binary files; the bytes sit in a std::string, which may hold zeros, and
 * content() is empty until takeContent has run during a load.
 */
#pragma once
#include <memory>
#include <string>

#include "core/assets/resourceManager/loader/LoaderFile.h"

namespace core::assets::resourceManager::loader {

class LoaderBinaryFile : public LoaderFile {
public:
    LoaderBinaryFile(fileManager::IFileManager* fileManager, std::string id, std::string path);
    const std::string& content() const { return _content; }

protected:
    void takeContent(const fileManager::IFile& file) override;

private:
    std::string _content;
};

}  // namespace core::assets::resourceManager::loader

/*
 * Declares the loader for image files; content() is null until takeContent has run during a load,
 * and the image is held through a shared pointer that others may hold too.
 */
#pragma once
#include <memory>
#include <string>

#include "core/assets/resourceManager/loader/LoaderFile.h"

namespace core::assets::resourceManager::loader {

class LoaderImageFile : public LoaderFile {
public:
    LoaderImageFile(fileManager::IFileManager* fileManager, std::string id, std::string path);
    const std::shared_ptr<platform::io::RgbaImage>& content() const { return _content; }

protected:
    void takeContent(const fileManager::IFile& file) override;

private:
    std::shared_ptr<platform::io::RgbaImage> _content;
};

}  // namespace core::assets::resourceManager::loader

/*
 * Loads a file as an image through LoaderFile, with the cache flag on, and keeps the image pointer
 * the file gives, without copying any pixels.
 */
#include "core/assets/resourceManager/loader/LoaderImageFile.h"

#include "core/assets/fileManager/FileInfo.h"

namespace core::assets::resourceManager::loader {

LoaderImageFile::LoaderImageFile(fileManager::IFileManager* fm, std::string id, std::string path)
    : LoaderFile(fm, std::move(id), std::move(path), fileManager::FileInfo::IMAGE_TYPE, true) {}

void LoaderImageFile::takeContent(const fileManager::IFile& file) { _content = file.image(); }

}  // namespace core::assets::resourceManager::loader

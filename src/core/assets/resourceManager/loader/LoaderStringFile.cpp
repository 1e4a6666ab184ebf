/*
 * Loads a file as text through LoaderFile and keeps its content in a string of its own. Unlike the
 * binary and image loaders, it passes the cache flag as off.
 */
#include "core/assets/resourceManager/loader/LoaderStringFile.h"

#include "core/assets/fileManager/FileInfo.h"

namespace core::assets::resourceManager::loader {

LoaderStringFile::LoaderStringFile(fileManager::IFileManager* fm, std::string id, std::string path)
    : LoaderFile(fm, std::move(id), std::move(path), fileManager::FileInfo::STRING_TYPE, false) {}

void LoaderStringFile::takeContent(const fileManager::IFile& file) { _content = std::string(file.content()); }

}  // namespace core::assets::resourceManager::loader

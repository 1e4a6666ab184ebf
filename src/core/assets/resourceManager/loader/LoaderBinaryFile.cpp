/*
 * Loads a file as binary through LoaderFile, with the cache flag on, and keeps its content in a
 * string of its own, so the result does not depend on the file object afterwards.
 */
#include "core/assets/resourceManager/loader/LoaderBinaryFile.h"

#include "core/assets/fileManager/FileInfo.h"

namespace core::assets::resourceManager::loader {

LoaderBinaryFile::LoaderBinaryFile(fileManager::IFileManager* fm, std::string id, std::string path)
    : LoaderFile(fm, std::move(id), std::move(path), fileManager::FileInfo::BINARY_TYPE, true) {}

void LoaderBinaryFile::takeContent(const fileManager::IFile& file) { _content = std::string(file.content()); }

}  // namespace core::assets::resourceManager::loader

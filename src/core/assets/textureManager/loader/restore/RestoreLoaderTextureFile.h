#pragma once
#include "core/assets/textureManager/loader/LoaderTextureFile.h"

namespace core::assets::textureManager::loader::restore {

// After a lost context: reads the texture's file again and uploads it into the
// existing GPU texture.
class RestoreLoaderTextureFile : public LoaderTextureFile {
public:
    using LoaderTextureFile::LoaderTextureFile;
    void load() override;

protected:
    void onFileComplete(const fileManager::IFile& file) override;
};

}  // namespace core::assets::textureManager::loader::restore

#pragma once
#include "core/assets/textureManager/loader/LoaderTextureAtlasFile.h"

namespace core::assets::textureManager::loader::restore {

// After a lost context: reads the atlas image again (a fresh, uncached file)
// and uploads it into the atlas's existing GPU texture.
class RestoreLoaderTextureAtlasFile : public LoaderTextureAtlasFile {
public:
    using LoaderTextureAtlasFile::LoaderTextureAtlasFile;
    void load() override;

protected:
    void onListComplete(fileManager::FileList& list) override;
};

}  // namespace core::assets::textureManager::loader::restore

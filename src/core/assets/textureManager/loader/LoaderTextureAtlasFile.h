#pragma once
#include <memory>
#include <string>

#include "core/assets/fileManager/FileList.h"
#include "core/assets/textureManager/loader/LoaderTextureFile.h"

namespace core::assets::textureManager::loader {

// Brings an atlas pair (image or container file plus its XML description)
// into the texture manager, registered under the image path.
class LoaderTextureAtlasFile : public LoaderTextureFile {
public:
    LoaderTextureAtlasFile(fileManager::IFileManager* files, std::weak_ptr<TextureManager> textures, std::string id,
                           std::string path, std::string xmlPath);
    ~LoaderTextureAtlasFile() override;
    void load() override;
    const std::string& xmlPath() const { return _xmlPath; }

protected:
    // Loads a fresh (uncached) list of the given descriptors.
    void loadList(std::vector<fileManager::IFileInfoPtr> infos);
    virtual void onListComplete(fileManager::FileList& list);
    void stopListListening();

private:
    std::string _xmlPath;
    std::shared_ptr<fileManager::FileList> _list;
};

}  // namespace core::assets::textureManager::loader

#pragma once
#include <memory>
#include <string>

#include "core/assets/fileManager/IFile.h"
#include "core/assets/resourceManager/loader/Loader.h"

namespace core::assets::textureManager {
class TextureManager;
}

namespace core::assets::textureManager::loader {

// Brings one image or container file into the texture manager as a texture.
class LoaderTextureFile : public resourceManager::loader::Loader {
public:
    LoaderTextureFile(fileManager::IFileManager* files, std::weak_ptr<TextureManager> textures, std::string id,
                      std::string path);
    ~LoaderTextureFile() override;
    void load() override;

protected:
    // Takes the cached file of the path and loads it.
    void loadFile();
    // The file is in: hand its data on.
    virtual void onFileComplete(const fileManager::IFile& file);
    void stopListening();
    // The manager's answer to a creation request: "completeLoad" or "errorLoad".
    std::function<void(bool)> creationCallback();
    std::shared_ptr<TextureManager> textures() const { return _textures.lock(); }

private:
    std::weak_ptr<TextureManager> _textures;
    fileManager::IFilePtr _file;
};

}  // namespace core::assets::textureManager::loader

/*
 * Interface to a registry of textures and atlases that counts the users of each name. Fetching an
 * entry by name adds a use and the matching remove call gives it back, after which the entry may
 * stay registered for the next user. The create methods return resources instead of textures, as
 * creation ends later.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/resourceManager/IResource.h"
#include "platform/texture/Texture.h"
#include "platform/texture/TextureAtlas.h"

namespace core::assets::textureManager {

// Every GPU texture and atlas of the app, by name. Callers never dispose what
// it hands out.
class ITextureManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::assets::textureManager::ITextureManager";

    virtual ~ITextureManager() = default;

    // An estimate from pixel dimensions and format, not a figure measured on the GPU.
    virtual int64_t sizeTextures() const = 0;
    // Concerns names that count as ATF: when on, their upload finishes through a callback and does
    // not hold up the creation queue.
    virtual bool loadAsynkAtfTexture() const = 0;
    virtual void setLoadAsynkAtfTexture(bool on) = 0;
    virtual void initialize(int createIntervalMs, int budgetMb) = 0;
    virtual void destroy() = 0;

    virtual bool isTexture(const std::string& name) const = 0;
    // Null when the name is not registered; otherwise one removeTexture call is owed for each
    // successful fetch.
    virtual std::shared_ptr<platform::texture::Texture> getTexture(const std::string& name) = 0;
    virtual void addTexture(const std::string& name, std::shared_ptr<platform::texture::Texture> texture, int priority,
                            bool atf = false) = 0;
    virtual resourceManager::IResourcePtr createTextureFromUrl(const std::string& path) = 0;
    virtual resourceManager::IResourcePtr createTextureFromBinary(const std::string& name,
                                                                  std::shared_ptr<std::vector<uint8_t>> bytes) = 0;
    // With dispose false this just gives back one use; with true the entry goes at once, whatever
    // its count.
    virtual void removeTexture(const std::string& name, bool dispose = false) = 0;

    virtual bool isTextureAtlas(const std::string& name) const = 0;
    virtual void addTextureAtlas(const std::string& name, std::shared_ptr<platform::texture::TextureAtlas> atlas,
                                 int priority, bool atf = false) = 0;
    virtual resourceManager::IResourcePtr createTextureAtlasFromUrl(const std::string& imagePath,
                                                                    const std::string& xmlPath) = 0;
    virtual std::shared_ptr<platform::texture::TextureAtlas> getTextureAtlas(const std::string& name) = 0;
    virtual void removeTextureAtlas(const std::string& name, bool dispose = false) = 0;
    // Releases what destroy releases, and a later destroy will still release whatever has been
    // added since.
    virtual void clearAllTextuere() = 0;

    // Appends the regions beginning with the prefix, atlas by atlas in
    // registration order, each atlas's in name order; returns the list.
    virtual std::vector<std::shared_ptr<platform::texture::Texture>>& getTextures(
        const std::string& prefix, std::vector<std::shared_ptr<platform::texture::Texture>>& list) const = 0;
    // Counts no use, so the region does not keep its atlas from being evicted.
    virtual std::shared_ptr<platform::texture::Texture> getTextureInAtlas(const std::string& name) const = 0;
    virtual void pauseCreateTextures(bool pause) = 0;
};

}  // namespace core::assets::textureManager

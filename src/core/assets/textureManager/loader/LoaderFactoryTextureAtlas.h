/*
 * Variant of the texture loader factory for atlases: construction is inherited unchanged from the
 * shared base, and only the ID and the kind of loader that create returns are defined here.
 */
#pragma once
#include <memory>
#include <string_view>

#include "core/assets/textureManager/loader/TextureLoaderFactoryBase.h"

namespace core::assets::textureManager::loader {

class LoaderFactoryTextureAtlas : public TextureLoaderFactoryBase {
public:
    static constexpr std::string_view ID = "LoaderFactoryTextureAtlas";
    using TextureLoaderFactoryBase::TextureLoaderFactoryBase;
    resourceManager::loader::ILoaderPtr create(const std::string& id, const std::string& path,
                                               const platform::data::List& extra = {}) override;
};

}  // namespace core::assets::textureManager::loader

#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/assets/resourceManager/IResource.h"
#include "platform/data/Value.h"
#include "platform/skeleton/Armature.h"
#include "platform/texture/TextureAtlas.h"

namespace core::animation::skeletal {

// Skeletal animation libraries (skeleton data plus an atlas) and the animated
// skeletons built from them, all on one shared clock.
class ISkeletalAnimationManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::animation::skeletal::ISkeletalAnimationManager";

    virtual ~ISkeletalAnimationManager() = default;
    virtual void initialize() = 0;
    virtual void destroy() = 0;
    virtual assets::resourceManager::IResourcePtr createLibraryFromUrls(const std::string& name,
                                                                        const std::string& imagePath,
                                                                        const std::string& configPath,
                                                                        const std::string& skeletonPath) = 0;
    virtual void removeLibrary(const std::string& name) = 0;
    // Called by the loader once both halves of a library are in; false when
    // the skeleton data is not usable.
    virtual bool createAnimation(const std::string& name, std::shared_ptr<platform::texture::TextureAtlas> atlas,
                                 const std::string& imagePath, const platform::data::Value& description,
                                 const platform::data::Value& skeleton) = 0;
    virtual std::shared_ptr<platform::skeleton::Armature> getMovie(const std::string& library,
                                                                   const std::string& skeleton) = 0;
};

}  // namespace core::animation::skeletal

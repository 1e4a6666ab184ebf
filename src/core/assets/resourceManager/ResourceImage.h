#pragma once
#include <memory>
#include <string>

#include "platform/io/RgbaImage.h"

#include "core/assets/resourceManager/Resource.h"

namespace core::assets::resourceManager {

// A resource that exposes its file loader's result.
class ResourceImage : public Resource {
public:
    explicit ResourceImage(loader::ILoaderPtr loader) : Resource(std::move(loader)) {}
    std::shared_ptr<platform::io::RgbaImage> content() const;
};

}  // namespace core::assets::resourceManager

#pragma once
#include <memory>
#include <string>

#include "core/assets/resourceManager/Resource.h"

namespace core::assets::resourceManager {

// A resource that exposes its file loader's result.
class ResourceBinary : public Resource {
public:
    explicit ResourceBinary(loader::ILoaderPtr loader) : Resource(std::move(loader)) {}
    std::string content() const;
};

}  // namespace core::assets::resourceManager

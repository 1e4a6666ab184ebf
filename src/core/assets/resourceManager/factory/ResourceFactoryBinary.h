/*
 * Declares the factory for binary resources; it holds no state, so one instance can wrap any
 * number of loaders.
 */
#pragma once
#include <string_view>

#include "core/assets/resourceManager/factory/IResourceFactory.h"

namespace core::assets::resourceManager::factory {

class ResourceFactoryBinary : public IResourceFactory {
public:
    static constexpr std::string_view ID = "ResourceFactoryBinary";
    IResourcePtr create(loader::ILoaderPtr loader) override;
};

}  // namespace core::assets::resourceManager::factory

/*
 * Declares the factory for text resources; it holds no state, so one instance can wrap any number
 * of loaders.
 */
#pragma once
#include <string_view>

#include "core/assets/resourceManager/factory/IResourceFactory.h"

namespace core::assets::resourceManager::factory {

class ResourceFactoryString : public IResourceFactory {
public:
    static constexpr std::string_view ID = "ResourceFactoryString";
    IResourcePtr create(loader::ILoaderPtr loader) override;
};

}  // namespace core::assets::resourceManager::factory

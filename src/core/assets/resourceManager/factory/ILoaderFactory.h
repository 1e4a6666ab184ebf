#pragma once
#include <string>

#include "core/assets/resourceManager/loader/ILoader.h"
#include "platform/data/Value.h"

namespace core::assets::resourceManager::factory {

// Makes the loader for one request (id, path, the extra arguments in order).
class ILoaderFactory {
public:
    virtual ~ILoaderFactory() = default;
    virtual loader::ILoaderPtr create(const std::string& id, const std::string& path,
                                      const platform::data::List& extra = {}) = 0;
};

}  // namespace core::assets::resourceManager::factory

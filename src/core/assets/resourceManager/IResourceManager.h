#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/assets/resourceManager/ILoaderResourceList.h"
#include "core/assets/resourceManager/IResource.h"
#include "core/assets/resourceManager/factory/ILoaderFactory.h"
#include "core/assets/resourceManager/factory/IResourceFactory.h"
#include "platform/data/Value.h"

namespace core::assets::resourceManager {

// Turns requests into resources and lets at most ten of them load at once.
class IResourceManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::assets::resourceManager::IResourceManager";

    virtual ~IResourceManager() = default;
    virtual void initialize() = 0;
    virtual void destroy() = 0;
    virtual void registeredFactory(const std::string& id, std::shared_ptr<factory::ILoaderFactory> loaderFactory,
                                   std::shared_ptr<factory::IResourceFactory> resourceFactory = nullptr) = 0;
    virtual IResourcePtr createStringFile(const std::string& path) = 0;
    virtual IResourcePtr createImageFile(const std::string& path) = 0;
    virtual IResourcePtr createBinaryFile(const std::string& path) = 0;
    // Null (and a log line) when no loader factory has the id.
    virtual IResourcePtr createResource(const std::string& id, const std::string& path,
                                        const platform::data::List& extra = {}) = 0;
    virtual std::shared_ptr<ILoaderResourceList> createResourceList() = 0;
    virtual void initiateQueueLoading() = 0;
};

}  // namespace core::assets::resourceManager

/*
 * Declares the manager that pairs loaders with resources: a registration holds a loader factory
 * and an optional resource factory under one id, and the create methods take a path, some of them
 * with an id as well. Resources are tracked in two lists, one for loading and one for pending, and
 * both can be read from outside.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/resourceManager/IResourceManager.h"

namespace core::assets::fileManager {
class IFileManager;
}

namespace core::assets::resourceManager {

// Has to be owned by a std::shared_ptr for shared_from_this() to work; without such an owner that
// call throws std::bad_weak_ptr.
class ResourceManager : public IResourceManager, public std::enable_shared_from_this<ResourceManager> {
public:
    static constexpr size_t MAX_LOADING_QUEUE = 10;

    explicit ResourceManager(fileManager::IFileManager* fileManager);
    ~ResourceManager() override;

    void initialize() override;
    void destroy() override;
    void registeredFactory(const std::string& id, std::shared_ptr<factory::ILoaderFactory> loaderFactory,
                           std::shared_ptr<factory::IResourceFactory> resourceFactory = nullptr) override;
    IResourcePtr createStringFile(const std::string& path) override;
    IResourcePtr createImageFile(const std::string& path) override;
    IResourcePtr createBinaryFile(const std::string& path) override;
    IResourcePtr createResource(const std::string& id, const std::string& path,
                                const platform::data::List& extra = {}) override;
    std::shared_ptr<ILoaderResourceList> createResourceList() override;
    void initiateQueueLoading() override;

    // Hands out the live list, not a copy, so iterators into it may not survive a change to the
    // queue.
    const std::vector<IResourcePtr>& loadingQueue() const { return _loading; }
    const std::vector<IResourcePtr>& pendingQueue() const { return _pending; }
    fileManager::IFileManager* fileManager() const { return _fileManager; }

private:
    IResourcePtr createFile(const std::string& id, const std::string& path);
    IResourcePtr enqueue(loader::ILoaderPtr loader);
    void listen(const IResourcePtr& resource);
    void onResourceEnd(IResource* resource);

    struct Registration {
        // The second pointer may be null, since registeredFactory lets its caller leave the
        // resource factory out.
        std::shared_ptr<factory::ILoaderFactory> loader;
        std::shared_ptr<factory::IResourceFactory> resource;
    };
    fileManager::IFileManager* _fileManager;
    std::vector<IResourcePtr> _loading;
    std::vector<IResourcePtr> _pending;
    std::map<std::string, Registration> _factories;
    std::shared_ptr<factory::IResourceFactory> _baseFactory;
};

}  // namespace core::assets::resourceManager

#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/assets/resourceManager/IResource.h"
#include "platform/events/EventDispatcher.h"

namespace core::assets::resourceManager {
class IResourceManager;
}

namespace core::assets {

// Files and resources loaded together, answering once: "complete" when every
// entry has loaded, "error" at the first failure.
class BatchResourceLoader : public platform::events::EventDispatcher,
                            public std::enable_shared_from_this<BatchResourceLoader> {
public:
    explicit BatchResourceLoader(resourceManager::IResourceManager* manager);
    ~BatchResourceLoader() override;

    void add(const resourceManager::IResourcePtr& resource);
    resourceManager::IResourcePtr getResourceLoadeded(const std::string& path) const;
    void load();
    // Forgets every entry; the files stay with their owners (the file cache).
    void destroy();

    bool isLoaded() const;
    double progress() const;
    size_t expectedCount() const { return _expected; }

private:
    void stopListening();
    void onEntryComplete(const std::string& path);
    void onEntryError(const std::string& text);
    std::vector<resourceManager::IResourcePtr> entries() const;

    resourceManager::IResourceManager* _manager;
    std::map<std::string, resourceManager::IResourcePtr> _files;
    std::map<std::string, resourceManager::IResourcePtr> _resources;
    size_t _expected = 0;
    size_t _done = 0;
    bool _finished = false;
    bool _answered = false;
    bool _destroyed = false;
    std::set<std::string> _completed;
};

}  // namespace core::assets

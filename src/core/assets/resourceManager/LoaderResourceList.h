/*
 * Declares a group of resources that is filled by path or by loader id and holds shared pointers
 * to its entries, while it reaches the manager through a plain pointer.
 */
#pragma once
#include <vector>

#include "core/assets/resourceManager/ILoaderResourceList.h"

namespace core::assets::resourceManager {

class IResourceManager;

// Resources of one manager that answer together. It starts nothing itself:
// the manager's queue starts them.
class LoaderResourceList : public ILoaderResourceList {
public:
    explicit LoaderResourceList(IResourceManager* manager) : _manager(manager) {}
    ~LoaderResourceList() override;

    void addStringFile(const std::string& path) override;
    void addImageFile(const std::string& path) override;
    void addBinaryFile(const std::string& path) override;
    void addResource(const std::string& id, const std::string& path, const platform::data::List& extra = {}) override;
    void load() override;
    bool isLoaded() const override;
    IResourcePtr getResource(const std::string& path) const override;

private:
    void add(IResourcePtr r);
    bool allEnded() const;
    void stopListening();
    void onComplete();
    void onError(const std::string& text);

    // Not owned: createResourceList() passes the manager's own address, so the manager must
    // outlive every use the list makes of it.
    IResourceManager* _manager;
    bool _loadedOnce = false;
    bool _forgotten = false;
    // Shared ownership keeps an entry alive here after the manager has dropped it from its queue.
    std::vector<IResourcePtr> _resources;
};

}  // namespace core::assets::resourceManager

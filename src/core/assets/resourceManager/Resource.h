#pragma once
#include "core/assets/resourceManager/IResource.h"
#include "core/assets/resourceManager/loader/ILoader.h"

namespace core::assets::resourceManager {

// A resource over one loader, which it owns. It loads once; a later load()
// on an ended resource answers its end again.
class Resource : public IResource {
public:
    explicit Resource(loader::ILoaderPtr loader);
    ~Resource() override;

    std::string path() const override { return _loader->path(); }
    std::string resourceId() const override { return _loader->resourceId(); }
    bool isLoaded() const override { return _ended; }
    double progress() const override { return _loader->progress(); }
    bool hasError() const { return _error; }
    void load() override;
    void unload() override {}

    const loader::ILoaderPtr& loader() const { return _loader; }

protected:
    virtual void completeLoad();
    virtual void errorLoad(std::string text);

private:
    void dispatchEnd();
    void stopListening();

    loader::ILoaderPtr _loader;
    bool _started = false;
    bool _ended = false;
    bool _error = false;
    std::string _errorText;
};

}  // namespace core::assets::resourceManager

/*
 * Contract for a batch that is filled by path, started, and then queried by path. Objects must be
 * owned by a shared_ptr, or shared_from_this() throws.
 */
#pragma once
#include <memory>
#include <string>

#include "core/assets/resourceManager/IResource.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace core::assets::resourceManager {

// Resources requested together, answering once ("complete" or "error").
class ILoaderResourceList : public platform::events::EventDispatcher,
                            public std::enable_shared_from_this<ILoaderResourceList> {
public:
    virtual void addStringFile(const std::string& path) = 0;
    virtual void addImageFile(const std::string& path) = 0;
    virtual void addBinaryFile(const std::string& path) = 0;
    // LoaderResourceList hands extra on to the manager, and an id without a loader factory adds no
    // entry there.
    virtual void addResource(const std::string& id, const std::string& path, const platform::data::List& extra = {}) = 0;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual IResourcePtr getResource(const std::string& path) const = 0;
};

}  // namespace core::assets::resourceManager

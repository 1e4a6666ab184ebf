/*
 * Separates the wiring of the tracking subsystem from the concrete parts. Results are shared
 * pointers, so an implementation may return one object on every call, as DeviceTrackingFactory
 * does for its environment, file system and dispatcher.
 */
#pragma once
#include <memory>

#include "tavrin/analytics/sdk/api/IDispatcher.h"
#include "tavrin/analytics/sdk/api/IEnvironment.h"
#include "tavrin/analytics/sdk/api/IEventSender.h"
#include "tavrin/analytics/sdk/api/IFileSystem.h"

namespace tavrin::analytics::sdk::api {

// Supplies the parts the tracking subsystem is wired from.
class ITrackingFactory {
public:
    virtual ~ITrackingFactory() = default;
    virtual std::shared_ptr<IEventSender> createEventSender() = 0;
    virtual std::shared_ptr<IEnvironment> createEnvironment() = 0;
    virtual std::shared_ptr<IFileSystem> createFileSystem() = 0;
    virtual std::shared_ptr<IDispatcher> createDispatcher() = 0;
};

}  // namespace tavrin::analytics::sdk::api

/*
 * Declares the owner of the analytics object graph. The factory and settings passed to initialize
 * are kept beside the objects built from them, and the accessors return references that must not
 * outlive this object. settings, factory and components do not check for initialization: before it
 * they give null pointers or an empty list.
 */
#pragma once
#include <memory>
#include <vector>

#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/api/IComponent.h"
#include "tavrin/analytics/sdk/api/ITrackingFactory.h"
#include "tavrin/analytics/sdk/impl/TrackingManager.h"

namespace tavrin::analytics::sdk::impl {

namespace queue {
class LimitedQueue;
}

// Wires environment, queues, sender, dispatcher and the tracking manager once
// per run, then starts the components.
class TrackingSubsystem {
public:
    TrackingSubsystem() = default;
    ~TrackingSubsystem();
    TrackingSubsystem(const TrackingSubsystem&) = delete;
    TrackingSubsystem& operator=(const TrackingSubsystem&) = delete;

    void initialize(std::shared_ptr<api::ITrackingFactory> factory, std::shared_ptr<Settings> settings = nullptr,
                    std::vector<std::shared_ptr<api::IComponent>> components = {});

    // Both throw until initialize has built the manager.
    TrackingManager& trackingManager() const;
    const std::shared_ptr<api::IEnvironment>& environment() const;
    const std::shared_ptr<Settings>& settings() const { return _settings; }
    const std::vector<std::shared_ptr<api::IComponent>>& components() const { return _components; }
    const std::shared_ptr<api::ITrackingFactory>& factory() const { return _factory; }

    // Logs the offline-cap drops not yet reported.
    void reportDrops();

private:
    std::shared_ptr<api::IPersistentQueue> buildQueue(bool onDisk, const std::shared_ptr<api::IEnvironment>& environment);

    std::shared_ptr<api::ITrackingFactory> _factory;
    // Null until initialize has built it, which is how a second initialize is recognized and
    // refused.
    std::unique_ptr<TrackingManager> _manager;
    std::shared_ptr<Settings> _settings;
    std::shared_ptr<api::IEnvironment> _environment;
    std::vector<std::shared_ptr<api::IComponent>> _components;
    // The same queues the manager was given, in build order, kept so that reportDrops can reach
    // them.
    std::vector<std::shared_ptr<queue::LimitedQueue>> _limited;
};

}  // namespace tavrin::analytics::sdk::impl

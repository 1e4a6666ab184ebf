#pragma once

namespace tavrin::analytics::sdk::impl {
class TrackingManager;
}

namespace tavrin::analytics::sdk::api {

// A piece of the SDK that runs by itself once the tracking manager exists.
class IComponent {
public:
    virtual ~IComponent() = default;
    virtual void initialize(impl::TrackingManager& trackingManager) = 0;
};

}  // namespace tavrin::analytics::sdk::api

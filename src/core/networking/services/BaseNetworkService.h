#pragma once
#include <memory>

#include "core/networking/ServiceParams.h"

namespace core::networking::services {

// The state every web service shares. For now a service only keeps its
// parameters and enabled flag; it sends nothing.
template <class Interface>
class BaseNetworkService : public Interface {
public:
    void initialize(bool enabled, double flushIntervalSeconds, std::shared_ptr<ServiceParams> params) override {
        _enabled = enabled;
        _flushIntervalSeconds = flushIntervalSeconds;
        _params = std::move(params);
    }
    bool enabled() const override { return _enabled; }
    void destroy() override {
        _enabled = false;
        _destroyed = true;
        this->removeEventListeners();
    }
    bool destroyed() const { return _destroyed; }
    const std::shared_ptr<ServiceParams>& params() const { return _params; }

protected:
    bool _enabled = false;
    bool _destroyed = false;
    double _flushIntervalSeconds = 0;
    std::shared_ptr<ServiceParams> _params;
};

}  // namespace core::networking::services

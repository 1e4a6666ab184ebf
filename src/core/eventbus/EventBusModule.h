#pragma once
#include <memory>
#include <string_view>

#include "core/eventbus/EventBusProxy.h"
#include "core/modules/BaseModule.h"

namespace core::eventbus {

// Offers IQovEventBus; needs the pool manager module; ready at once.
class EventBusModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "EventBusModule";
    static constexpr std::string_view PARAM_USE_POOLMANAGER = EventBusProxy::PARAM_USE_POOLMANAGER;
    static constexpr std::string_view INTERFACE_IQOVEVENTBUS = IQovEventBus::QUALIFIED_NAME;

    EventBusModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    // The bus and its listeners stay as they are.
    void destroy() override { BaseModule::destroy(); }

private:
    std::unique_ptr<EventBusProxy> _busImplementation;
};

}  // namespace core::eventbus

#pragma once
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"

namespace core::poolmanager {

// Offers IPoolManager; ready at once, no dependencies, no parameters.
class PoolManagerModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "PoolManagerModule";
    static constexpr std::string_view INTERFACE_POOLMANAGER = IPoolManager::QUALIFIED_NAME;

    PoolManagerModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    // Clears the pools. The manager object stays alive with the module, so
    // references held elsewhere stay valid during teardown.
    void destroy() override;

private:
    std::unique_ptr<DefaultPoolManagerImplementation> _poolManagerImplementation;
    bool _destroyed = false;
};

}  // namespace core::poolmanager

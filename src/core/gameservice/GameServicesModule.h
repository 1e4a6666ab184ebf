#pragma once
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "gameservice/IGameServicesProvider.h"

namespace core::gameservice {

// Offers IGameServicesProvider, initialised with the native stage (param
// "stage"); ready at once. The provider is the Play Games one, or the fake one
// when PARAM_USE_FAKE_IMPLEMENTATION holds the flag true.
class GameServicesModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "GameServicesModule";
    static constexpr std::string_view PARAM_USE_FAKE_IMPLEMENTATION = "param.GameServicesModule.useFakeImplementation";
    static constexpr std::string_view INTERFACE_GAME_SERVICES = ::gameservice::IGameServicesProvider::QUALIFIED_NAME;

    GameServicesModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    // Any other key: "interface not registred" and null.
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

    bool useFakeImplementation() const { return _useFake; }

private:
    std::unique_ptr<::gameservice::IGameServicesProvider> _provider;
    bool _useFake = false;
    bool _destroyed = false;
};

}  // namespace core::gameservice

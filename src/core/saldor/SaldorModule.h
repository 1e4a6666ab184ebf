#pragma once
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "core/saldor/CommunicationManager.h"

namespace core::saldor {

// The page bridge: offers ICommunicationManager. Ready once the manager has
// initialised, which without a hosting page happens within initialize().
class SaldorModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "SaldorModule";
    static constexpr std::string_view INTERFACE_COMMUNICATION_MANAGER = ICommunicationManager::QUALIFIED_NAME;
    // Expiry time of page requests in ms (absent, empty or 0: 2000).
    static constexpr std::string_view PARAM_CALLBACK_TIME_EXPIRATION = "callbackTimeExpiration";
    // The text the platform and the game share to sign saved data (absent: empty).
    static constexpr std::string_view PARAM_GAME_SECRET = "gameSecret";
    // A dictionary of page configuration keys applied at start.
    static constexpr std::string_view PARAM_CONFIGURATION_PARAMS = "configurationParams";

    SaldorModule();
    ~SaldorModule() override;
    // Also reads the localisation module's supported and default locales, the
    // only locales a page may pick.
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

    CommunicationManager* manager() const { return _manager.get(); }

private:
    void onCommunicationInitialized(platform::events::Event& event);

    std::unique_ptr<CommunicationManager> _manager;
};

}  // namespace core::saldor

#pragma once
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "core/networking/NetworkServiceCreator.h"

namespace core::networking {

// The web-service client's module: offers INetworkServiceCreator; ready at once.
class NetworkServiceModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "NetworkServiceModule";
    static constexpr std::string_view INTERFACE_NETWORK_SERVICE_CREATOR = INetworkServiceCreator::QUALIFIED_NAME;
    static constexpr const char* INTERFACE_NOT_REGISTRED = "interface not registred";

    NetworkServiceModule();
    ~NetworkServiceModule() override;
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    // The creator for its key; any other key: "interface not registred" and null.
    platform::data::Value getRealization(std::string_view key) const override;
    // Destroys the creator and every service it holds.
    void destroy() override;

    NetworkServiceCreator* creator() const { return _creator.get(); }

private:
    std::unique_ptr<NetworkServiceCreator> _creator;
};

}  // namespace core::networking

#pragma once
#include <memory>
#include <string_view>

#include "core/crypto/EcryptionManager.h"
#include "core/modules/BaseModule.h"

namespace core::crypto {

// Offers IEncryptionManager with the key of PARAM_KEY (Base64 of 32 bytes).
// Needs no other module; ready at once.
class EncryptionModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "EncryptionModule";
    static constexpr std::string_view INTERFACE_IENCRYPTION = IEncryptionManager::QUALIFIED_NAME;
    static constexpr std::string_view PARAM_KEY = "param.EncryptionModule.key";
    // The settings key the configurator reads the key from (a secret; empty by default).
    static constexpr std::string_view SETTING_KEY = "encryptionKey";

    EncryptionModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;

private:
    std::unique_ptr<EcryptionManager> _encryptionManager;
};

}  // namespace core::crypto

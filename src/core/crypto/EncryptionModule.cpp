/*
 * Publishes the encryption service as a module: initialize creates the manager and passes it the
 * configured key, after which getRealization hands it out by interface name.
 */
#include "core/crypto/EncryptionModule.h"

#include "core/crypto/EncryptionModuleInfo.h"

namespace core::crypto {

EncryptionModule::EncryptionModule() {
    _interfaces.emplace_back(INTERFACE_IENCRYPTION);
    _info = std::make_unique<EncryptionModuleInfo>(std::string(MODULE_NAME));
}

void EncryptionModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _encryptionManager = std::make_unique<EcryptionManager>();
    const auto* key = params.find(PARAM_KEY);
    // Without a usable key parameter the module still becomes ready, but the manager has no key.
    if (key && key->isString() && !key->str().empty()) _encryptionManager->setKey(key->str());
    handleModuleInitialization();
}

platform::data::Value EncryptionModule::getRealization(std::string_view key) const {
    // Before initialize there is no manager, so the result is an empty value.
    if (key != INTERFACE_IENCRYPTION || !_encryptionManager) return {};
    return platform::data::Value::ref<IEncryptionManager>(_encryptionManager.get());
}

}  // namespace core::crypto

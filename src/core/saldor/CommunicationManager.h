#pragma once
#include "core/saldor/Configuration.h"
#include "core/saldor/ICommunicationManager.h"

namespace core::crypto {
class IEncryptionManager;
}

namespace core::saldor {

class CommunicationManager : public ICommunicationManager {
public:
    // The configuration takes the expiry time and game secret, then the
    // dictionary (a map value, or null) through initializeFrom.
    CommunicationManager(uint32_t callbackExpirationTime, const std::string& gameSecret,
                         const platform::data::Value& configurationParams, crypto::IEncryptionManager* encryption,
                         const std::string& supportedLocales = Configuration::DEFAULT_SUPPORTED_LOCALES,
                         const std::string& defaultLocale = "en-US");
    ~CommunicationManager() override;

    void initialize() override;
    void sendRequest(const RequestPtr& request) override;
    bool inited() const override { return _inited; }
    IConfiguration& configuration() override { return _configuration; }
    const IConfiguration& configuration() const override { return _configuration; }
    int userBalance() const override { return _userBalance; }
    void setUserBalance(int balance) override { _userBalance = balance; }
    std::vector<RequestPtr>& requests() override { return _requests; }
    RequestPtr getRequestById(const std::string& id) const override;
    void destroy() override;
    std::string decryptResult(const std::string& text) override;

    // The router behind "HostGameCallBack": the text before the first "=" is
    // the callback id; the first pending request with that id gets the message.
    void route(const std::optional<std::string>& message);

private:
    void sendInternal(const RequestPtr& request);
    void onRequestCompleted(const RequestPtr& request);
    void completeInitialization();
    void registerRouter();

    Configuration _configuration;
    std::vector<RequestPtr> _requests;
    bool _inited = false;
    bool _initializing = false;
    bool _destroyed = false;
    int _userBalance = 0;
    crypto::IEncryptionManager* _encryption;
};

}  // namespace core::saldor

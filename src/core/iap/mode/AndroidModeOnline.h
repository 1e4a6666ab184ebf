#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/iap/mode/BaseMode.h"
#include "platform/events/EventDispatcher.h"
#include "platform/runtime/LoopQueue.h"

namespace core::networking {
class ServiceParams;
}
namespace platform::crypto {
class RsaSha1Verifier;
}
namespace platform::native {
class Billing;
class Standins;
}  // namespace platform::native
namespace platform::net {
class HttpClient;
}

namespace core::iap::verification {
class VerificationRequest;
}

namespace core::iap::mode {

// The billing mode of the device build (id 1): the store's billing extension
// buys, consumes and lists purchases, and each completed purchase is posted
// to the verification service when one is configured and a user token is set.
// Every purchase record is checked against the billing key before it reaches
// the game; one that fails is dropped (logged, neither granted nor consumed).
// Without the extension, or when the billing service does not answer within
// SERVICE_ANSWER_MS, purchases are unavailable and "event.iap.ready" comes on
// the next turn (or at the time-out) all the same.
class AndroidModeOnline : public BaseModeAndroid {
public:
    static constexpr int64_t SERVICE_ANSWER_MS = 10000;

    AndroidModeOnline(std::string appKey, std::string appPackage, IIAPManager* dispatcher,
                      std::shared_ptr<networking::ServiceParams> serviceParams = nullptr);
    ~AndroidModeOnline() override;

    void init() override;
    void destroy() override;
    int32_t getModeId() override;

    bool isIAPAvailable() override;
    bool isTransactionVerificationSupported() override { return _verificationUrl.has_value(); }
    void purchaseIAPUnit(const std::string& productId, int32_t quantity = 1, const std::string& payload = "") override;
    void requestIAPUnits(const std::vector<std::string>* productIds = nullptr,
                         const std::optional<std::string>& unused = std::nullopt) override;
    void requestInventory() override;
    void consumeIAPUnit(const std::string& productId, int32_t quantity = 1) override;
    void verifyPurchase(std::shared_ptr<verification::TransactionInfo> info) override;

    const std::optional<std::string>& verificationUrl() const { return _verificationUrl; }
    // Whether a verification URL may be used: https, or plain http to this machine.
    static bool isAllowedVerificationUrl(const std::string& url);

protected:
    platform::native::Billing* billing() const { return _billing; }
    void raise(std::string_view type, platform::data::Value data);

private:
    void subscribe();
    void unsubscribe();
    void serviceAnswered(bool supported, const char* why);
    // The records the key accepts; each one refused is logged.
    std::vector<platform::data::Value> accepted(const platform::data::Value& records);
    void onPurchaseSucceeded(platform::events::Event& e);
    void onPurchaseFailed(platform::events::Event& e);
    void onDetailsLoaded(platform::events::Event& e);
    void onDetailsFailed(platform::events::Event& e);
    void onInventoryLoaded(platform::events::Event& e);
    void onInventoryFailed(platform::events::Event& e);
    void onConsumeSucceeded(platform::events::Event& e);
    void onConsumeFailed(platform::events::Event& e);
    void onVerificationOutcome(platform::events::Event& e);
    platform::net::HttpClient& http();

    std::string _appKey;
    std::string _appPackage;
    std::shared_ptr<networking::ServiceParams> _serviceParams;
    std::optional<std::string> _verificationUrl;
    std::vector<std::string> _productIdFilter;
    bool _serviceSupported = true;
    bool _waitingForService = false;
    bool _subscribed = false;
    platform::native::Standins* _hub = nullptr;
    platform::native::Billing* _billing = nullptr;
    std::unique_ptr<platform::crypto::RsaSha1Verifier> _verifier;
    platform::runtime::LoopQueue::Token _serviceTimer = 0;
    std::unique_ptr<platform::net::HttpClient> _http;
    std::vector<std::shared_ptr<verification::VerificationRequest>> _requests;
    platform::events::ListenerKey _key = platform::events::ListenerKey::newToken();
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The online mode whose purchase is the extension's test purchase that ends
// in success; it has no verification.
class AndroidModeTestSuccess : public AndroidModeOnline {
public:
    AndroidModeTestSuccess(std::string appKey, std::string appPackage, IIAPManager* dispatcher)
        : AndroidModeOnline(std::move(appKey), std::move(appPackage), dispatcher) {}
    void purchaseIAPUnit(const std::string& productId, int32_t quantity = 1, const std::string& payload = "") override;
};

}  // namespace core::iap::mode

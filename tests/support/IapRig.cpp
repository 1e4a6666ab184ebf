#include "support/IapRig.h"

#include "core/iap/events/IAPEvent.h"
#include "core/iap/mode/AndroidModeFactory.h"
#include "platform/crypto/Base64.h"

namespace testsupport {
using core::iap::events::IAPEvent;
using platform::data::Value;

// The listeners capture this rig, so the manager is destroyed here, while the list they write to
// still exists. It is null when start was never called.
IapRig::~IapRig() {
    if (manager) manager->destroy();
    manager.reset();
}

void IapRig::start(int32_t mode, std::string key) {
    // The key is copied here because the factory below takes it by move.
    manager = std::make_unique<core::iap::AndroidIAPManager>(key);
    for (auto type : {IAPEvent::EVENT_IAP_PU_LOADED, IAPEvent::EVENT_IAP_PU_LOAD_FAILED, IAPEvent::EVENT_IAP_PURCHASE_COMPLETED,
                      IAPEvent::EVENT_IAP_PURCHASE_FAILED, IAPEvent::EVENT_IAP_PURCHASE_USER_CANCELLED,
                      IAPEvent::EVENT_IAP_INVENTORY_LOADED, IAPEvent::EVENT_IAP_INVENTORY_FAILED,
                      IAPEvent::EVENT_IAP_CONSUMING_COMPLETED, IAPEvent::EVENT_IAP_CONSUMING_FAILED,
                      IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_SUCCESS, IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_UNSUCCESS,
                      IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED, IAPEvent::EVENT_IAP_TRANSACTIONS_RESTORED,
                      IAPEvent::EVENT_IAP_TRANSACTIONS_RESTORED_FAILED, IAPEvent::EVENT_IAP_READY})
        manager->addEventListener(type, [this](platform::events::Event& e) {
            // The cast relies on the manager raising these types as IAPEvent objects.
            seen.push_back({e.type(), static_cast<IAPEvent&>(e).mode(), e.data()});
        });
    // Initialized after the listeners are added, so events raised during init are recorded too.
    manager->init(std::make_shared<core::iap::mode::AndroidModeFactory>(std::move(key), "com.qovarra.zintaro", mode, params));
}

// An empty signedProduct or signedToken falls back to the outer value. With product "a" and
// signedProduct "b", the record says "a" while its signed data says "b", and the signature still
// matches that data.
Value IapRig::record(const std::string& productId, const std::string& token, const std::string& signedProduct,
                     const std::string& signedToken) {
    // Dumped once, because the signature covers exactly this text and the record must carry the
    // same bytes.
    const std::string data = Value::map({{"orderId", "GPA.1"},
                                         {"productId", signedProduct.empty() ? productId : signedProduct},
                                         {"purchaseTime", 1700000000000},
                                         {"purchaseState", 0},
                                         {"purchaseToken", signedToken.empty() ? token : signedToken}})
                                 .dump();
    return Value::map({{"productId", productId},
                       {"purchaseToken", token},
                       {"purchaseTime", 1700000000000},
                       {"purchaseData", data},
                       {"signature", platform::crypto::Base64::encode(StandinRig::billingKey().sign(data))}});
}

std::vector<std::string> IapRig::types() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.type);
    return out;
}

}  // namespace testsupport

#pragma once
#include <cstdint>
#include <string_view>

#include "platform/events/Event.h"

namespace core::iap::events {

// A purchase outcome, raised on the purchase manager. `mode` is the id of the
// mode that raised it; the data per type is listed with each.
class IAPEvent : public platform::events::Event {
public:
    // List of IIAPUnit (Value::shared).
    static constexpr std::string_view EVENT_IAP_PU_LOADED = "event.iap.puLoaded";
    // The error text, or "".
    static constexpr std::string_view EVENT_IAP_PU_LOAD_FAILED = "event.iap.puLoadFailed";
    // List of IIAPInventoryItem, quantity 1.
    static constexpr std::string_view EVENT_IAP_PURCHASE_COMPLETED = "event.iap.purchaseCompleted";
    // The product id the failure names, or null.
    static constexpr std::string_view EVENT_IAP_PURCHASE_FAILED = "event.iap.purchaseFailed";
    static constexpr std::string_view EVENT_IAP_PURCHASE_USER_CANCELLED = "event.iap.purchaseUserCancelled";
    // List of IIAPInventoryItem, quantity 0.
    static constexpr std::string_view EVENT_IAP_INVENTORY_LOADED = "event.iap.inventoryLoaded";
    // The error text, or "".
    static constexpr std::string_view EVENT_IAP_INVENTORY_FAILED = "event.iap.inventoryLoadFailed";
    // The consumed product id.
    static constexpr std::string_view EVENT_IAP_CONSUMING_COMPLETED = "event.iap.consumingCompleted";
    // The error text, or "".
    static constexpr std::string_view EVENT_IAP_CONSUMING_FAILED = "event.iap.consumingFailed";
    // TransactionVerificationResult (Value::shared) for the three verification types.
    static constexpr std::string_view EVENT_IAP_PURCHASE_VERIFICATION_SUCCESS = "event.iap.puVerificationSuccess";
    static constexpr std::string_view EVENT_IAP_PURCHASE_VERIFICATION_UNSUCCESS = "event.iap.puVerificationUnsuccess";
    static constexpr std::string_view EVENT_IAP_PURCHASE_VERIFICATION_FAILED = "event.iap.puVerificationFailed";
    static constexpr std::string_view EVENT_IAP_TRANSACTIONS_RESTORED = "event.iap.transactionsRestored";
    static constexpr std::string_view EVENT_IAP_TRANSACTIONS_RESTORED_FAILED = "event.iap.transactionsRestoredFailed";
    static constexpr std::string_view EVENT_IAP_READY = "event.iap.ready";

    IAPEvent(std::string_view type, int32_t mode, platform::data::Value data = {}, bool bubbles = false)
        : Event(type, bubbles, std::move(data)), _mode(mode) {}

    int32_t mode() const { return _mode; }
    void setMode(int32_t m) { _mode = m; }

private:
    int32_t _mode;
};

}  // namespace core::iap::events

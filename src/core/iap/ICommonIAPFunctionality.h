#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/iap/IIAPInventoryItem.h"

namespace core::iap {

namespace verification {
class TransactionInfo;
}

using UnitList = std::vector<std::shared_ptr<IIAPUnit>>;

// The purchase operations shared by the manager and its modes. Store
// outcomes never come back as results: they arrive as IAPEvent on the manager.
class ICommonIAPFunctionality {
public:
    virtual ~ICommonIAPFunctionality() = default;
    virtual bool isIAPAvailable() = 0;
    virtual bool isTransactionVerificationSupported() = 0;
    virtual void setTransactionVerificationSupport(bool supported) = 0;
    // Answered by "event.iap.puLoaded" or "event.iap.puLoadFailed"; the text is read by no mode.
    virtual void requestIAPUnits(const std::vector<std::string>* productIds = nullptr,
                                 const std::optional<std::string>& unused = std::nullopt) = 0;
    // Answered by "event.iap.purchaseCompleted" or "event.iap.purchaseFailed".
    virtual void purchaseIAPUnit(const std::string& productId, int32_t quantity = 1, const std::string& payload = "") = 0;
    // Answered by "event.iap.consumingCompleted" or "event.iap.consumingFailed".
    virtual void consumeIAPUnit(const std::string& productId, int32_t quantity = 1) = 0;
    virtual bool isIAPUnitPurchasingConsumable() = 0;
    virtual void restoreInventory() = 0;
    // Answered by "event.iap.inventoryLoaded" or "event.iap.inventoryLoadFailed".
    virtual void requestInventory() = 0;
    // Answered by one of the three verification events.
    virtual void verifyPurchase(std::shared_ptr<verification::TransactionInfo> info) = 0;
    virtual std::shared_ptr<IIAPUnit> getUnitById(const std::string& productId) = 0;
    // Absent until set.
    virtual const std::optional<UnitList>& IAPUnits() const = 0;
    virtual void setIAPUnits(std::optional<UnitList> units) = 0;
};

}  // namespace core::iap

#pragma once
#include <memory>

#include "core/iap/IIAPManager.h"
#include "core/iap/IMode.h"
#include "core/iap/IModeFactory.h"

namespace core::iap {

// Passes every operation to the mode the factory made for its default id.
// Without a mode (an id the factory does not know) purchases are unavailable:
// each store operation is answered at once by its failure event.
class BaseIAPManager : public IIAPManager {
public:
    ~BaseIAPManager() override;

    void init(std::shared_ptr<IModeFactory> factory);
    void destroy();
    IMode* mode() const { return _mode.get(); }

    bool isIAPAvailable() override;
    bool isTransactionVerificationSupported() override;
    void setTransactionVerificationSupport(bool supported) override;
    void requestIAPUnits(const std::vector<std::string>* productIds = nullptr,
                         const std::optional<std::string>& unused = std::nullopt) override;
    void purchaseIAPUnit(const std::string& productId, int32_t quantity = 1, const std::string& payload = "") override;
    void consumeIAPUnit(const std::string& productId, int32_t quantity = 1) override;
    // Always false, whatever the mode says.
    bool isIAPUnitPurchasingConsumable() override { return false; }
    // Loads the inventory, as requestInventory does.
    void restoreInventory() override;
    void requestInventory() override;
    void verifyPurchase(std::shared_ptr<verification::TransactionInfo> info) override;
    std::shared_ptr<IIAPUnit> getUnitById(const std::string& productId) override;
    const std::optional<UnitList>& IAPUnits() const override;
    void setIAPUnits(std::optional<UnitList> units) override;
    int32_t getMode() override;

private:
    void unavailable(std::string_view type, platform::data::Value data);

    std::unique_ptr<IMode> _mode;
    std::shared_ptr<IModeFactory> _modeFactory;
    std::optional<UnitList> _noUnits;
};

}  // namespace core::iap

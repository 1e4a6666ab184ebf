/*
 * Supplies default answers for the whole mode interface, so a concrete mode overrides only the
 * operations it supports. The request methods are empty: a mode that leaves one as it is gives its
 * caller no event at all. Derived modes reach the manager through the shared _dispatcher pointer,
 * which is held but not owned.
 */
#pragma once
#include <cstdint>

#include "core/iap/IIAPManager.h"
#include "core/iap/IMode.h"

namespace core::iap::mode {

// The generic mode: it does no store work and raises nothing.
class BaseMode : public IMode {
public:
    BaseMode(int32_t modeId, IIAPManager* dispatcher) : _modeId(modeId), _dispatcher(dispatcher) {}

    void init() override {}
    void destroy() override {}
    int32_t getModeId() override { return _modeId; }

    bool isIAPAvailable() override { return _iapAvailable; }
    bool isTransactionVerificationSupported() override { return _verifyPurchase; }
    void setTransactionVerificationSupport(bool supported) override { _verifyPurchase = supported; }
    void requestIAPUnits(const std::vector<std::string>* = nullptr, const std::optional<std::string>& = std::nullopt) override {}
    void purchaseIAPUnit(const std::string&, int32_t = 1, const std::string& = "") override {}
    void consumeIAPUnit(const std::string&, int32_t = 1) override {}
    bool isIAPUnitPurchasingConsumable() override { return false; }
    void restoreInventory() override {}
    void requestInventory() override {}
    void verifyPurchase(std::shared_ptr<verification::TransactionInfo>) override {}
    std::shared_ptr<IIAPUnit> getUnitById(const std::string&) override { return nullptr; }
    const std::optional<UnitList>& IAPUnits() const override { return _units; }
    void setIAPUnits(std::optional<UnitList> units) override { _units = std::move(units); }

protected:
    std::optional<UnitList> _units;
    int32_t _modeId;
    IIAPManager* _dispatcher;
    // Read only by the isIAPAvailable defined here; a mode that overrides that method decides
    // availability by its own state.
    bool _iapAvailable = true;
    bool _verifyPurchase = true;
};

// The device's generic mode: consumable purchases, no verification.
class BaseModeAndroid : public BaseMode {
public:
    using BaseMode::BaseMode;
    // This answer is fixed, so setTransactionVerificationSupport still stores its flag but does
    // not change what is reported here.
    bool isTransactionVerificationSupported() override { return false; }
    bool isIAPUnitPurchasingConsumable() override { return true; }
};

}  // namespace core::iap::mode

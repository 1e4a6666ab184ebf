/*
 * Hands each store call to the current mode and, when there is none, answers store operations
 * itself, so that callers get a failure event and not silence. init() creates the mode and
 * destroy() drops it. Without a mode, queries give false, null, zero or an absent list, and
 * setters do nothing.
 */
#include "core/iap/BaseIAPManager.h"

#include "core/iap/events/IAPEvent.h"
#include "core/iap/verification/TransactionVerificationResult.h"

namespace core::iap {
using events::IAPEvent;
using platform::data::Value;

// An owner may already have called destroy(); the second pass then finds no mode and does nothing.
BaseIAPManager::~BaseIAPManager() { destroy(); }

void BaseIAPManager::init(std::shared_ptr<IModeFactory> factory) {
    _modeFactory = std::move(factory);
    if (!_modeFactory) return;
    // Set before createMode(), so that the factory already has the manager while it builds the
    // mode.
    _modeFactory->setIAPManager(this);
    _mode = _modeFactory->createMode(_modeFactory->getDefaultMode());
    // The mode is stored before its init() runs, so a handler called during init() already finds
    // mode() set.
    if (_mode) _mode->init();
}

void BaseIAPManager::destroy() {
    if (_mode) _mode->destroy();
    _mode.reset();
}

void BaseIAPManager::unavailable(std::string_view type, Value data) {
    IAPEvent e(type, 0, std::move(data));
    dispatchEvent(e);
}

bool BaseIAPManager::isIAPAvailable() { return _mode && _mode->isIAPAvailable(); }

bool BaseIAPManager::isTransactionVerificationSupported() {
    return _mode && _mode->isTransactionVerificationSupported();
}

void BaseIAPManager::setTransactionVerificationSupport(bool supported) {
    if (_mode) _mode->setTransactionVerificationSupport(supported);
}

void BaseIAPManager::requestIAPUnits(const std::vector<std::string>* productIds, const std::optional<std::string>& unused) {
    // Returning the void call ends the method here, so the failure event below is raised only
    // without a mode. The other store calls have the same shape.
    if (_mode) return _mode->requestIAPUnits(productIds, unused);
    unavailable(IAPEvent::EVENT_IAP_PU_LOAD_FAILED, "");
}

void BaseIAPManager::purchaseIAPUnit(const std::string& productId, int32_t quantity, const std::string& payload) {
    if (_mode) return _mode->purchaseIAPUnit(productId, quantity, payload);
    unavailable(IAPEvent::EVENT_IAP_PURCHASE_FAILED, Value());
}

void BaseIAPManager::consumeIAPUnit(const std::string& productId, int32_t quantity) {
    if (_mode) return _mode->consumeIAPUnit(productId, quantity);
    unavailable(IAPEvent::EVENT_IAP_CONSUMING_FAILED, "");
}

void BaseIAPManager::restoreInventory() { requestInventory(); }

void BaseIAPManager::requestInventory() {
    if (_mode) return _mode->requestInventory();
    unavailable(IAPEvent::EVENT_IAP_INVENTORY_FAILED, "");
}

void BaseIAPManager::verifyPurchase(std::shared_ptr<verification::TransactionInfo> info) {
    if (_mode) return _mode->verifyPurchase(std::move(info));
    // The result is built from the caller's info, so the failure stays tied to the transaction
    // that was to be verified.
    unavailable(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED,
                Value::shared(std::make_shared<verification::TransactionVerificationResult>(std::move(info))));
}

std::shared_ptr<IIAPUnit> BaseIAPManager::getUnitById(const std::string& productId) {
    return _mode ? _mode->getUnitById(productId) : nullptr;
}

// Returns a reference, so the case without a mode needs a member to refer to; _noUnits is never
// filled and stays absent.
const std::optional<UnitList>& BaseIAPManager::IAPUnits() const { return _mode ? _mode->IAPUnits() : _noUnits; }

void BaseIAPManager::setIAPUnits(std::optional<UnitList> units) {
    if (_mode) _mode->setIAPUnits(std::move(units));
}

// Zero stands for no mode and is not among the ids in IAPConstants.
int32_t BaseIAPManager::getMode() { return _mode ? _mode->getModeId() : 0; }

}  // namespace core::iap

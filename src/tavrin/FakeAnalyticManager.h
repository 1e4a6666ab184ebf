/*
 * Stands in for AnalyticManager behind the same interface, so calling code needs no test for
 * whether analytics is on. Arguments are dropped unread, and nothing is stored, sent or checked,
 * so calls may come in any order, even before initialize. Event operations hand back a
 * FakeAsyncAction that reports Completed from the start. Callers should therefore read its status
 * rather than wait for a completion event.
 */
#pragma once
// The analytics manager that accepts every call and does nothing; every event
// operation returns one shared handle.
#include <memory>

#include "core/analytic/IAnalyticManager.h"
#include "tavrin/FakeAsyncAction.h"

namespace tavrin {

class FakeAnalyticManager final : public core::analytic::IAnalyticManager {
public:
    using TransactionInfoPtr = std::shared_ptr<analytics::sdk::impl::model::TransactionInfo>;
    using ItemInfoPtr = std::shared_ptr<analytics::sdk::impl::model::ItemInfo>;
    using PriceInfoPtr = std::shared_ptr<analytics::sdk::impl::model::PriceInfo>;
    using InventoryTransactionInfoPtr = std::shared_ptr<analytics::sdk::impl::model::InventoryTransactionInfo>;

    // A null configuration or a second call is accepted here, whereas AnalyticManager throws
    // std::invalid_argument for the null one.
    void initialize(std::shared_ptr<const analytics::AnalyticConfiguration>) override {}
    // The hook is not kept, so custom events sent through this manager never reach its
    // convertCustomEvent.
    void setCustomEventConverter(std::shared_ptr<analytics::ICustomEventConverter>) override {}
    Action userIdentity(const std::string&, const std::string&, Payload, int32_t) override { return _action; }
    Action beginSession(Payload, int32_t) override { return _action; }
    Action endSession(Payload, int32_t) override { return _action; }
    Action beginGamePlay(const std::string&, const std::string&, bool, Text, Text, Payload, int32_t) override {
        return _action;
    }
    Action pauseGamePlay(const std::string&, const std::string&, double, Payload, int32_t) override { return _action; }
    Action resumeGamePlay(const std::string&, const std::string&, Text, Text, Payload, int32_t) override {
        return _action;
    }
    Action endGamePlay(const std::string&, const std::string&, double, const analytics::sdk::impl::model::EndState&,
                       Payload, int32_t) override {
        return _action;
    }
    Action pageView(const std::string&, Text, int32_t, Payload, int32_t) override { return _action; }
    Action purchase(TransactionInfoPtr, ItemInfoPtr, PriceInfoPtr, Text, Payload, int32_t) override { return _action; }
    Action purchaseVirtual(TransactionInfoPtr, ItemInfoPtr, ItemInfoPtr, Text, Payload, int32_t) override {
        return _action;
    }
    Action adImpression(const std::string&, const std::string&, const std::string&, Payload, int32_t) override {
        return _action;
    }
    Action adClick(const std::string&, const std::string&, const std::string&, Payload, int32_t) override {
        return _action;
    }
    Action customEvent(const std::string&, bool, Payload, int32_t) override { return _action; }
    Action inventoryUpdate(ItemInfoPtr, InventoryTransactionInfoPtr, Payload, int32_t) override { return _action; }
    Action userGender(const analytics::sdk::impl::model::Gender&, Payload, int32_t) override { return _action; }
    Action userDateOfBirth(int64_t, Payload, int32_t) override { return _action; }
    Action userLocation(const std::string&, Payload, int32_t) override { return _action; }
    Action userLocationByGPS(double, double, double, Payload, int32_t) override { return _action; }
    Action ping(Payload, int32_t) override { return _action; }
    // The exception is neither rethrown nor logged, so reporting an error here leaves no trace.
    Action error(const std::string&, std::exception_ptr, Payload, int32_t) override { return _action; }
    Action awardEarned(const std::string&, Payload, int32_t) override { return _action; }
    Action activity(int32_t) override { return _action; }
    Action increaseCounter(const std::string&, int32_t, Text) override { return _action; }
    void setCommonParams(std::shared_ptr<std::vector<analytics::KeyValuePair>>) override {}

private:
    // Made once with the manager and shared by its event operations, so the handles of two
    // different calls compare equal and can't serve as keys for telling events apart. Sharing
    // works because FakeAsyncAction has no state: cancelling or destroying one caller's handle
    // changes nothing for another.
    Action _action = std::make_shared<FakeAsyncAction>();
};

}  // namespace tavrin

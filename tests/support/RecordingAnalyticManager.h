#pragma once
#include <string>
#include <vector>

#include "core/analytic/IAnalyticManager.h"

namespace testsupport {

// An analytics manager that keeps the page views and purchases it is given
// as text lines: "pageView NAME STEP PAYLOAD" and
// "purchase ID PROVIDER RESULT | KEY NAME TYPE QUANTITY | PRICE AMOUNT TAX CURRENCY".
class RecordingAnalyticManager final : public core::analytic::IAnalyticManager {
public:
    std::vector<std::string> calls;

    void initialize(std::shared_ptr<const tavrin::analytics::AnalyticConfiguration>) override {}
    void setCustomEventConverter(std::shared_ptr<tavrin::analytics::ICustomEventConverter>) override {}
    Action userIdentity(const std::string&, const std::string&, Payload, int32_t) override { return nullptr; }
    Action beginSession(Payload, int32_t) override { return nullptr; }
    Action endSession(Payload, int32_t) override { return nullptr; }
    Action beginGamePlay(const std::string&, const std::string&, bool, Text, Text, Payload, int32_t) override { return nullptr; }
    Action pauseGamePlay(const std::string&, const std::string&, double, Payload, int32_t) override { return nullptr; }
    Action resumeGamePlay(const std::string&, const std::string&, Text, Text, Payload, int32_t) override { return nullptr; }
    Action endGamePlay(const std::string&, const std::string&, double, const tavrin::analytics::sdk::impl::model::EndState&,
                       Payload, int32_t) override {
        return nullptr;
    }
    Action pageView(const std::string& pageName, Text, int32_t stepNumber, Payload payload, int32_t) override;
    Action purchase(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
                    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> item,
                    std::shared_ptr<tavrin::analytics::sdk::impl::model::PriceInfo> price, Text, Payload, int32_t) override;
    Action purchaseVirtual(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo>,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo>,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo>, Text, Payload, int32_t) override {
        return nullptr;
    }
    Action adImpression(const std::string&, const std::string&, const std::string&, Payload, int32_t) override { return nullptr; }
    Action adClick(const std::string&, const std::string&, const std::string&, Payload, int32_t) override { return nullptr; }
    Action customEvent(const std::string&, bool, Payload, int32_t) override { return nullptr; }
    Action inventoryUpdate(std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo>,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::InventoryTransactionInfo>, Payload,
                           int32_t) override {
        return nullptr;
    }
    Action userGender(const tavrin::analytics::sdk::impl::model::Gender&, Payload, int32_t) override { return nullptr; }
    Action userDateOfBirth(int64_t, Payload, int32_t) override { return nullptr; }
    Action userLocation(const std::string&, Payload, int32_t) override { return nullptr; }
    Action userLocationByGPS(double, double, double, Payload, int32_t) override { return nullptr; }
    Action ping(Payload, int32_t) override { return nullptr; }
    Action error(const std::string&, std::exception_ptr, Payload, int32_t) override { return nullptr; }
    Action awardEarned(const std::string&, Payload, int32_t) override { return nullptr; }
    Action activity(int32_t) override { return nullptr; }
    Action increaseCounter(const std::string&, int32_t, Text) override { return nullptr; }
    void setCommonParams(std::shared_ptr<std::vector<tavrin::analytics::KeyValuePair>>) override {}
};

}  // namespace testsupport

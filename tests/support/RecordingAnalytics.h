/*
 * Almost all the overrides of the manager reduce their differing argument lists to one common Call
 * by way of the private record(), and drop the arguments that have no place in it. A test then
 * reads the calls vector directly, or asks pages() or of() for a selection. The module holds the
 * manager by value, so whatever refers to the manager depends on the module staying alive.
 */
#pragma once
// An analytics manager that records the calls the game makes (page views with
// their steps and payloads, session begins, ad impressions), and a module that
// offers it in place of the analytics module's own (it starts after that
// module, so its registration is the one the context serves).
#include <string>
#include <vector>

#include "core/analytic/IAnalyticManager.h"
#include "core/modules/BaseModule.h"

namespace testsupport {

class RecordingAnalyticManager final : public core::analytic::IAnalyticManager {
public:
    // One shape serves all kinds of call, so the meaning of name and step depends on what. An
    // event without a natural name, such as a session or a purchase, leaves name empty.
    struct Call {
        std::string what;  // "pageView", "beginSession", "adImpression", ...
        std::string name;  // the page (page views), provider (ads)
        // -1 stands for "no step". Besides page views, increaseCounter() uses this field, for the
        // amount it was given.
        int32_t step = -1;
        // Left at its default for the events whose override ignores its payload argument, such as
        // userIdentity, ping and error, so a test cannot check their payloads here.
        platform::data::Value payload;
    };
    std::vector<Call> calls;
    // The page views' names, in order.
    std::vector<std::string> pages() const;
    // The result holds copies, so it stays usable when later calls make the calls vector grow.
    std::vector<Call> of(const std::string& what) const;

    using TransactionInfoPtr = std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo>;
    using ItemInfoPtr = std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo>;
    using PriceInfoPtr = std::shared_ptr<tavrin::analytics::sdk::impl::model::PriceInfo>;
    using InventoryTransactionInfoPtr = std::shared_ptr<tavrin::analytics::sdk::impl::model::InventoryTransactionInfo>;

    // Setup calls (this one, the converter and the common parameters) have empty bodies and leave
    // no entry in calls.
    void initialize(std::shared_ptr<const tavrin::analytics::AnalyticConfiguration>) override {}
    void setCustomEventConverter(std::shared_ptr<tavrin::analytics::ICustomEventConverter>) override {}
    Action userIdentity(const std::string& id, const std::string&, Payload, int32_t) override { return record("userIdentity", id); }
    Action beginSession(Payload payload, int32_t) override { return record("beginSession", {}, -1, payload); }
    Action endSession(Payload payload, int32_t) override { return record("endSession", {}, -1, payload); }
    // The level becomes the name, and the id survives only when there is no payload: id "g1" with
    // a null payload is stored as {"id": "g1"}, while a payload that is not null is stored as it
    // came, without the id added.
    Action beginGamePlay(const std::string& id, const std::string& level, bool, Text, Text, Payload payload, int32_t) override {
        return record("beginGamePlay", level, -1, payload.isNull() ? platform::data::Value::map({{"id", id}}) : payload);
    }
    // Unlike beginGamePlay(), the id is dropped even when the payload is null. The same holds for
    // resuming and ending.
    Action pauseGamePlay(const std::string&, const std::string& level, double, Payload payload, int32_t) override {
        return record("pauseGamePlay", level, -1, payload);
    }
    Action resumeGamePlay(const std::string&, const std::string& level, Text, Text, Payload payload, int32_t) override {
        return record("resumeGamePlay", level, -1, payload);
    }
    Action endGamePlay(const std::string&, const std::string& level, double, const tavrin::analytics::sdk::impl::model::EndState&,
                       Payload payload, int32_t) override {
        return record("endGamePlay", level, -1, payload);
    }
    Action pageView(const std::string& page, Text, int32_t step, Payload payload, int32_t) override {
        return record("pageView", page, step, payload);
    }
    // Only the payload is kept; the transaction, item and price objects are not, so a test can
    // check those details only if the caller also put them in the payload.
    Action purchase(TransactionInfoPtr, ItemInfoPtr, PriceInfoPtr, Text, Payload payload, int32_t) override {
        return record("purchase", {}, -1, payload);
    }
    Action purchaseVirtual(TransactionInfoPtr, ItemInfoPtr, ItemInfoPtr, Text, Payload payload, int32_t) override {
        return record("purchaseVirtual", {}, -1, payload);
    }
    Action adImpression(const std::string& provider, const std::string&, const std::string&, Payload payload, int32_t) override {
        return record("adImpression", provider, -1, payload);
    }
    Action adClick(const std::string& provider, const std::string&, const std::string&, Payload payload, int32_t) override {
        return record("adClick", provider, -1, payload);
    }
    Action customEvent(const std::string& name, bool, Payload payload, int32_t) override { return record("customEvent", name, -1, payload); }
    Action inventoryUpdate(ItemInfoPtr, InventoryTransactionInfoPtr, Payload payload, int32_t) override {
        return record("inventoryUpdate", {}, -1, payload);
    }
    Action userGender(const tavrin::analytics::sdk::impl::model::Gender&, Payload, int32_t) override { return record("userGender"); }
    Action userDateOfBirth(int64_t, Payload, int32_t) override { return record("userDateOfBirth"); }
    Action userLocation(const std::string&, Payload, int32_t) override { return record("userLocation"); }
    Action userLocationByGPS(double, double, double, Payload, int32_t) override { return record("userLocationByGPS"); }
    Action ping(Payload, int32_t) override { return record("ping"); }
    Action error(const std::string& message, std::exception_ptr, Payload, int32_t) override { return record("error", message); }
    Action awardEarned(const std::string& award, Payload, int32_t) override { return record("awardEarned", award); }
    Action activity(int32_t) override { return record("activity"); }
    // The amount travels in the step field: raising "coins" by 3 gives name "coins" and step 3. An
    // amount of -1 looks the same as an entry without a step.
    Action increaseCounter(const std::string& name, int32_t value, Text) override { return record("increaseCounter", name, value); }
    void setCommonParams(std::shared_ptr<std::vector<tavrin::analytics::KeyValuePair>>) override {}

private:
    // The defaults let an event without details pass its kind alone; it then gets an empty name,
    // step -1 and a default payload.
    Action record(std::string what, std::string name = {}, int32_t step = -1, platform::data::Value payload = {});
};

class RecordingAnalyticModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "RecordingAnalyticModule";
    RecordingAnalyticModule();
    void initialize(core::app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    // The reference is valid only as long as the module lives, as the manager is a member of it.
    RecordingAnalyticManager& manager() { return _manager; }

private:
    RecordingAnalyticManager _manager;
};

}  // namespace testsupport

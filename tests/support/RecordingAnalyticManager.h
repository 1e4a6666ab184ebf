/*
 * Turns analytics calls into text lines in one list, in call order, so that a test can compare or
 * filter them as strings. Short lines are built inline and the longer ones in the source file. The
 * other overrides only satisfy the interface: they drop their arguments and leave no trace. Every
 * method that returns an Action returns null, so callers driven with this recorder have to cope
 * with a null action.
 */
#pragma once
#include <string>
#include <vector>

#include "core/analytic/IAnalyticManager.h"

namespace testsupport {

// An analytics manager that keeps the page views, purchases, gameplay
// reports, session begins and ad impressions it is given as text lines:
// "pageView NAME STEP PAYLOAD",
// "purchase ID PROVIDER RESULT | KEY NAME TYPE QUANTITY | PRICE AMOUNT TAX CURRENCY",
// "beginGamePlay ID LEVEL REPLAY MODE", "pauseGamePlay ID LEVEL SCORE",
// "resumeGamePlay ID LEVEL MODE", "endGamePlay ID LEVEL SCORE END PAYLOAD",
// "customEvent NAME", "increaseCounter NAME VALUE ID", "beginSession PAYLOAD"
// and "adImpression PROVIDER DIMENSIONS AD".
class RecordingAnalyticManager final : public core::analytic::IAnalyticManager {
public:
    // Grows until the test clears it; the recorder itself does not empty it, not even when a
    // session begins.
    std::vector<std::string> calls;
    // The lines of `calls` that begin with the text, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

    // The configuration is ignored, so recording works before this call or without it.
    void initialize(std::shared_ptr<const tavrin::analytics::AnalyticConfiguration>) override {}
    void setCustomEventConverter(std::shared_ptr<tavrin::analytics::ICustomEventConverter>) override {}
    Action userIdentity(const std::string&, const std::string&, Payload, int32_t) override { return nullptr; }
    // Begins are recorded but ends are not, so the list cannot show when a session was closed.
    Action beginSession(Payload payload, int32_t) override {
        calls.push_back("beginSession " + payload.dump());
        return nullptr;
    }
    Action endSession(Payload, int32_t) override { return nullptr; }
    // The first Text is the mode and appears in the line; the second Text and the payload are
    // dropped.
    Action beginGamePlay(const std::string& id, const std::string& level, bool isReplay, Text mode, Text, Payload,
                         int32_t) override;
    Action pauseGamePlay(const std::string& id, const std::string& level, double score, Payload, int32_t) override;
    Action resumeGamePlay(const std::string& id, const std::string& level, Text mode, Text, Payload, int32_t) override;
    // Unlike the other gameplay reports, the end keeps its payload in the line.
    Action endGamePlay(const std::string& id, const std::string& level, double score,
                       const tavrin::analytics::sdk::impl::model::EndState& endState, Payload payload, int32_t) override;
    Action pageView(const std::string& pageName, Text, int32_t stepNumber, Payload payload, int32_t) override;
    Action purchase(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
                    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> item,
                    std::shared_ptr<tavrin::analytics::sdk::impl::model::PriceInfo> price, Text, Payload, int32_t) override;
    // Virtual purchases leave no line, so a search for "purchase " finds only those made through
    // purchase().
    Action purchaseVirtual(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo>,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo>,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo>, Text, Payload, int32_t) override {
        return nullptr;
    }
    // The three texts are joined by spaces without quoting, so an empty one shows as two spaces in
    // a row. The payload is left out.
    Action adImpression(const std::string& provider, const std::string& dimensions, const std::string& ad, Payload,
                        int32_t) override {
        calls.push_back("adImpression " + provider + " " + dimensions + " " + ad);
        return nullptr;
    }
    // Clicks are written in the same form as impressions: "adClick PROVIDER DIMENSIONS AD".
    Action adClick(const std::string& provider, const std::string& dimensions, const std::string& ad, Payload,
                   int32_t) override {
        calls.push_back("adClick " + provider + " " + dimensions + " " + ad);
        return nullptr;
    }
    // Only the name is kept. Two events that differ just in their flag or payload give the same
    // line.
    Action customEvent(const std::string& name, bool, Payload, int32_t) override {
        calls.push_back("customEvent " + name);
        return nullptr;
    }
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
    // Reported errors are swallowed, so a test cannot learn of them from `calls`.
    Action error(const std::string&, std::exception_ptr, Payload, int32_t) override { return nullptr; }
    Action awardEarned(const std::string&, Payload, int32_t) override { return nullptr; }
    Action activity(int32_t) override { return nullptr; }
    // The value is the one passed in, not a running total: "lives" raised by 2 and then by 3
    // without an id gives "increaseCounter lives 2 null" and "increaseCounter lives 3 null".
    Action increaseCounter(const std::string& name, int32_t value, Text id) override {
        calls.push_back("increaseCounter " + name + " " + std::to_string(value) + " " + id.value_or("null"));
        return nullptr;
    }
    // Common parameters are not stored, so they are not merged into the recorded payloads.
    void setCommonParams(std::shared_ptr<std::vector<tavrin::analytics::KeyValuePair>>) override {}
};

}  // namespace testsupport

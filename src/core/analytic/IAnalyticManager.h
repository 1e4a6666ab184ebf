/*
 * Defines the contract between the game and whichever analytics manager AnalyticModule picks, so
 * callers need not know whether events are sent or dropped. Calls go through initialize once, then
 * through the event operations in whatever order the game produces them. Most optional arguments
 * sit at the end with defaults, and an argument can be given only if those before it are given
 * too. Text separates a missing value from an empty string, a difference implementations can see.
 */
#pragma once
// The one entry through which the game reports usage. Every event operation
// returns the handle of the tracking work it queued; no caller looks at it.
// A payload is a loose object of text keys (null: none).
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"
#include "tavrin/analytics/KeyValuePair.h"
#include "tavrin/analytics/sdk/api/IAsyncAction.h"
#include "tavrin/analytics/sdk/impl/model/EndState.h"
#include "tavrin/analytics/sdk/impl/model/Gender.h"
#include "tavrin/analytics/sdk/impl/model/InventoryTransactionInfo.h"
#include "tavrin/analytics/sdk/impl/model/ItemInfo.h"
#include "tavrin/analytics/sdk/impl/model/PriceInfo.h"
#include "tavrin/analytics/sdk/impl/model/TransactionInfo.h"

namespace tavrin::analytics {
// Forward declarations are enough here because the two types appear only inside shared pointers;
// code that reads a configuration or calls a converter has to include their headers.
class AnalyticConfiguration;
class ICustomEventConverter;
}  // namespace tavrin::analytics

namespace core::analytic {

class IAnalyticManager {
public:
    // AnalyticModule uses this text as the key of the interface, so a lookup with a hand-written
    // copy of it fails once the text changes.
    static constexpr std::string_view QUALIFIED_NAME = "core::analytic::IAnalyticManager";

    using Action = std::shared_ptr<tavrin::analytics::sdk::api::IAsyncAction>;
    using Payload = platform::data::Value;
    using Text = std::optional<std::string>;

    // AnalyticModule deletes its manager through a pointer to this type, which would be undefined
    // behaviour without a virtual destructor.
    virtual ~IAnalyticManager() = default;

    // The configuration may be null: AnalyticModule passes null on when the fake was asked for
    // without one. The real manager is given only a configuration that has its taInfo.
    virtual void initialize(std::shared_ptr<const tavrin::analytics::AnalyticConfiguration> configuration) = 0;
    virtual void setCustomEventConverter(std::shared_ptr<tavrin::analytics::ICustomEventConverter> converter) = 0;
    // To set the importance alone, pass an empty payload before it, as in userIdentity(id,
    // provider, {}, 1).
    virtual Action userIdentity(const std::string& id, const std::string& provider, Payload payload = {},
                                int32_t importance = 0) = 0;
    virtual Action beginSession(Payload payload = {}, int32_t importance = 0) = 0;
    virtual Action endSession(Payload payload = {}, int32_t importance = 0) = 0;
    // A payload comes after both mode texts, so without modes the call reads beginGamePlay(id,
    // level, false, {}, {}, payload).
    virtual Action beginGamePlay(const std::string& gamePlayId, const std::string& level, bool isReplay,
                                 Text gameMode = {}, Text gameSubMode = {}, Payload payload = {},
                                 int32_t importance = 0) = 0;
    virtual Action pauseGamePlay(const std::string& gamePlayId, const std::string& level, double score,
                                 Payload payload = {}, int32_t importance = 0) = 0;
    virtual Action resumeGamePlay(const std::string& gamePlayId, const std::string& level, Text gameMode = {},
                                  Text gameSubMode = {}, Payload payload = {}, int32_t importance = 0) = 0;
    // The end state has no default, so the caller must always say how the play ended.
    virtual Action endGamePlay(const std::string& gamePlayId, const std::string& level, double score,
                               const tavrin::analytics::sdk::impl::model::EndState& endState, Payload payload = {},
                               int32_t importance = 0) = 0;
    // A step of -1 lets the tracking service number the page view itself.
    virtual Action pageView(const std::string& pageName, Text unused = {}, int32_t stepNumber = -1,
                            Payload payload = {}, int32_t importance = 0) = 0;
    // Differs from purchaseVirtual in how the payment is described: here by a price, there by
    // another item.
    virtual Action purchase(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
                            std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> purchaseItem,
                            std::shared_ptr<tavrin::analytics::sdk::impl::model::PriceInfo> priceInfo,
                            Text location = {}, Payload payload = {}, int32_t importance = 0) = 0;
    // The bought item and the paying item have the same type, so the compiler accepts them
    // swapped; the bought one comes first.
    virtual Action purchaseVirtual(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
                                   std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> purchaseItem,
                                   std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> paymentItem,
                                   Text location = {}, Payload payload = {}, int32_t importance = 0) = 0;
    // All three texts have the same type, so their order is the only thing that tells them apart:
    // provider, dimensions, ad. adClick uses the same order.
    virtual Action adImpression(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                                Payload payload = {}, int32_t importance = 0) = 0;
    virtual Action adClick(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                           Payload payload = {}, int32_t importance = 0) = 0;
    // The flag important and the number importance are separate arguments. customEvent(name, 2)
    // compiles, but the 2 converts to important = true and importance stays 0; write
    // customEvent(name, true, {}, 2) to set it.
    virtual Action customEvent(const std::string& eventName, bool important = true, Payload payload = {},
                               int32_t importance = 0) = 0;
    // An implementation must accept a null transaction, which is what inventoryUpdate(item)
    // passes.
    virtual Action inventoryUpdate(std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> item,
                                   std::shared_ptr<tavrin::analytics::sdk::impl::model::InventoryTransactionInfo>
                                       transaction = nullptr,
                                   Payload payload = {}, int32_t importance = 0) = 0;
    virtual Action userGender(const tavrin::analytics::sdk::impl::model::Gender& gender, Payload payload = {},
                              int32_t importance = 0) = 0;
    // Milliseconds since the Unix epoch.
    virtual Action userDateOfBirth(int64_t dateOfBirth, Payload payload = {}, int32_t importance = 0) = 0;
    virtual Action userLocation(const std::string& location, Payload payload = {}, int32_t importance = 0) = 0;
    // Three doubles in a row: latitude comes before longitude, and a swap goes unnoticed by the
    // compiler.
    virtual Action userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload = {},
                                     int32_t importance = 0) = 0;
    virtual Action ping(Payload payload = {}, int32_t importance = 0) = 0;
    // The exception has no default. Inside a catch block std::current_exception() supplies it;
    // elsewhere that call yields null, so implementations should expect a null here.
    virtual Action error(const std::string& message, std::exception_ptr exception, Payload payload = {},
                         int32_t importance = 0) = 0;
    virtual Action awardEarned(const std::string& award, Payload payload = {}, int32_t importance = 0) = 0;
    // The default importance is 2, against 0 for the other events, and there is no payload for the
    // caller to fill.
    virtual Action activity(int32_t importance = 2) = 0;
    // Takes neither payload nor importance; increaseCounter(name) alone passes a value of 1 and no
    // gamePlayId.
    virtual Action increaseCounter(const std::string& name, int32_t value = 1, Text gamePlayId = {}) = 0;
    // The caller's list itself is kept, not a copy.
    virtual void setCommonParams(std::shared_ptr<std::vector<tavrin::analytics::KeyValuePair>> params) = 0;
};

}  // namespace core::analytic

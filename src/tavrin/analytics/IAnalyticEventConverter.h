/*
 * Turns analytics events into a provider's record, with one method per kind of event. A payload
 * goes in, the record is added and the payload comes back, so the returned value is the one to
 * keep and to hand to the next converter. Senders later pick their own record out of it by key;
 * the web converter's key is "gaEvent". The custom event hook has to be set before the
 * customEvent() calls that should use it.
 */
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/ICustomEventConverter.h"
#include "tavrin/analytics/sdk/impl/model/EndState.h"
#include "tavrin/analytics/sdk/impl/model/Gender.h"
#include "tavrin/analytics/sdk/impl/model/InventoryTransactionInfo.h"
#include "tavrin/analytics/sdk/impl/model/ItemInfo.h"
#include "tavrin/analytics/sdk/impl/model/PriceInfo.h"
#include "tavrin/analytics/sdk/impl/model/TransactionInfo.h"

namespace tavrin::analytics {

// Writes one provider's record of an event into the payload (made when none
// is given) and returns it. The last argument is the event's importance.
class IAnalyticEventConverter {
public:
    using Payload = platform::data::Value;
    using Text = std::optional<std::string>;
    using TransactionPtr = std::shared_ptr<sdk::impl::model::TransactionInfo>;
    using ItemPtr = std::shared_ptr<sdk::impl::model::ItemInfo>;
    using PricePtr = std::shared_ptr<sdk::impl::model::PriceInfo>;
    using InventoryTransactionPtr = std::shared_ptr<sdk::impl::model::InventoryTransactionInfo>;

    virtual ~IAnalyticEventConverter() = default;
    // Matters to customEvent(): in the web converter a conversion supplies the category, action,
    // label and value, while an event without one is recorded under "custom" with its own name.
    virtual void setCustomEventConverter(std::shared_ptr<ICustomEventConverter> converter) = 0;
    virtual Payload userIdentity(const std::string& identity, const std::string& identityProvider, Payload payload,
                                 int32_t importance) = 0;
    virtual Payload beginSession(Payload payload, int32_t importance) = 0;
    virtual Payload endSession(Payload payload, int32_t importance) = 0;
    // An absent mode is distinct from an empty one. A string literal in the isReplay position
    // converts to bool without an error, so keep the argument order.
    virtual Payload beginGamePlay(const std::string& gamePlayId, const std::string& level, bool isReplay, const Text& gameMode,
                                  const Text& gameSubMode, Payload payload, int32_t importance) = 0;
    virtual Payload pauseGamePlay(const std::string& gamePlayId, const std::string& level, double score, Payload payload,
                                  int32_t importance) = 0;
    virtual Payload resumeGamePlay(const std::string& gamePlayId, const std::string& level, const Text& gameMode,
                                   const Text& gameSubMode, Payload payload, int32_t importance) = 0;
    virtual Payload endGamePlay(const std::string& gamePlayId, const std::string& level, double score,
                                const sdk::impl::model::EndState& endState, Payload payload, int32_t importance) = 0;
    // The web record carries the page name and leaves the step number out.
    virtual Payload pageView(const std::string& pageName, const Text& unused, int32_t stepNumber, Payload payload,
                             int32_t importance) = 0;
    virtual Payload purchase(const TransactionPtr& transaction, const ItemPtr& purchaseItem, const PricePtr& priceInfo,
                             const Text& location, Payload payload, int32_t importance) = 0;
    virtual Payload purchaseVirtual(const TransactionPtr& transaction, const ItemPtr& purchaseItem, const ItemPtr& paymentItem,
                                    const Text& location, Payload payload, int32_t importance) = 0;
    virtual Payload adImpression(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                                 Payload payload, int32_t importance) = 0;
    virtual Payload adClick(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                            Payload payload, int32_t importance) = 0;
    virtual Payload customEvent(const std::string& eventName, bool important, Payload payload, int32_t importance) = 0;
    virtual Payload inventoryUpdate(const ItemPtr& item, const InventoryTransactionPtr& transaction, Payload payload,
                                    int32_t importance) = 0;
    virtual Payload userGender(const sdk::impl::model::Gender& gender, Payload payload, int32_t importance) = 0;
    // Milliseconds since the epoch.
    virtual Payload userDateOfBirth(int64_t dateOfBirth, Payload payload, int32_t importance) = 0;
    virtual Payload userLocation(const std::string& location, Payload payload, int32_t importance) = 0;
    // The order is latitude, longitude, accuracy; a swap of these doubles compiles unnoticed. The
    // web record has no accuracy.
    virtual Payload userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload,
                                      int32_t importance) = 0;
    // The web record holds the message text alone, without the exception.
    virtual Payload error(const std::string& message, std::exception_ptr exception, Payload payload, int32_t importance) = 0;
    virtual Payload awardEarned(const std::string& award, Payload payload, int32_t importance) = 0;
    // The default of 2 follows the static type of the call, so it applies to calls through this
    // interface whatever an overrider declares. The web sender skips a record whose importance
    // reaches its threshold: an activity of 2 is sent under a threshold of 3 and skipped under 2.
    virtual Payload activity(Payload payload, int32_t importance = 2) = 0;
};

}  // namespace tavrin::analytics

#pragma once
#include <limits>
#include <memory>
#include <string>

#include "tavrin/analytics/IAnalyticEventConverter.h"

namespace tavrin::analytics {

// The steps every provider converter shares: the operation's arguments
// become one set of facts, the provider's table (make) turns them into its
// record, and the record's JSON text is written into the payload under the
// provider's key, with the provider's flags.
class EventConverterBase : public IAnalyticEventConverter {
public:
    enum class Op {
        UserIdentity, BeginSession, EndSession, BeginGamePlay, PauseGamePlay, ResumeGamePlay, EndGamePlay,
        PageView, Purchase, PurchaseVirtual, AdImpression, AdClick, CustomEvent, InventoryUpdate, UserGender,
        UserDateOfBirth, UserLocation, UserLocationByGPS, Error, AwardEarned, Activity
    };

    // What a provider's table reads of an operation's arguments.
    struct Facts {
        Op op = Op::Activity;
        int32_t importance = 0;
        std::string gamePlayId, level, pageName, adProvider, adDimensions, ad, eventName, location, message, award;
        std::string identity, identityProvider, gender, endState;
        Text gameMode, gameSubMode;
        bool isReplay = false;
        double score = 0, latitude = 0, longitude = 0;
        int64_t dateOfBirth = 0;
        ItemPtr item;
        ItemPtr paymentItem;
        PricePtr price;
        InventoryTransactionPtr inventoryTransaction;
        // A custom event's conversion by the hook, when it gave one.
        std::shared_ptr<CustomEventConversion> conversion;
    };

    struct Record {
        std::string text;      // the JSON text written into the payload
        std::string category;  // "purchase" sets the purchase flag
    };

    void setCustomEventConverter(std::shared_ptr<ICustomEventConverter> converter) override { _hook = std::move(converter); }
    const std::shared_ptr<ICustomEventConverter>& customEventConverter() const { return _hook; }

    Payload userIdentity(const std::string& identity, const std::string& identityProvider, Payload payload,
                         int32_t importance) override;
    Payload beginSession(Payload payload, int32_t importance) override;
    Payload endSession(Payload payload, int32_t importance) override;
    Payload beginGamePlay(const std::string& gamePlayId, const std::string& level, bool isReplay, const Text& gameMode,
                          const Text& gameSubMode, Payload payload, int32_t importance) override;
    Payload pauseGamePlay(const std::string& gamePlayId, const std::string& level, double score, Payload payload,
                          int32_t importance) override;
    Payload resumeGamePlay(const std::string& gamePlayId, const std::string& level, const Text& gameMode,
                           const Text& gameSubMode, Payload payload, int32_t importance) override;
    Payload endGamePlay(const std::string& gamePlayId, const std::string& level, double score,
                        const sdk::impl::model::EndState& endState, Payload payload, int32_t importance) override;
    Payload pageView(const std::string& pageName, const Text& unused, int32_t stepNumber, Payload payload,
                     int32_t importance) override;
    Payload purchase(const TransactionPtr& transaction, const ItemPtr& purchaseItem, const PricePtr& priceInfo,
                     const Text& location, Payload payload, int32_t importance) override;
    Payload purchaseVirtual(const TransactionPtr& transaction, const ItemPtr& purchaseItem, const ItemPtr& paymentItem,
                            const Text& location, Payload payload, int32_t importance) override;
    Payload adImpression(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                         Payload payload, int32_t importance) override;
    Payload adClick(const std::string& adProvider, const std::string& adDimensions, const std::string& ad, Payload payload,
                    int32_t importance) override;
    Payload customEvent(const std::string& eventName, bool important, Payload payload, int32_t importance) override;
    Payload inventoryUpdate(const ItemPtr& item, const InventoryTransactionPtr& transaction, Payload payload,
                            int32_t importance) override;
    Payload userGender(const sdk::impl::model::Gender& gender, Payload payload, int32_t importance) override;
    Payload userDateOfBirth(int64_t dateOfBirth, Payload payload, int32_t importance) override;
    Payload userLocation(const std::string& location, Payload payload, int32_t importance) override;
    Payload userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload,
                              int32_t importance) override;
    Payload error(const std::string& message, std::exception_ptr exception, Payload payload, int32_t importance) override;
    Payload awardEarned(const std::string& award, Payload payload, int32_t importance) override;
    Payload activity(Payload payload, int32_t importance = 2) override;

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

protected:
    // The provider's table.
    virtual Record make(const Facts& facts) const = 0;
    virtual const char* payloadKey() const = 0;
    virtual const char* providerId() const = 0;
    // Whether the provider's purchase records set "isPurchase".
    virtual bool flagsPurchases() const { return false; }
    // Whether page views set "isPageView".
    virtual bool flagsPageViews() const { return false; }
    // A debug line once the record is written (no payload value in it).
    virtual void logWritten(const Record&) const {}
    virtual void logPurchase() const {}

private:
    Payload write(Facts facts, Payload payload);
    std::shared_ptr<ICustomEventConverter> _hook;
};

}  // namespace tavrin::analytics

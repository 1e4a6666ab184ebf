/*
 * Turns event calls into enriched payloads and hands them on to the tracking SDK. initialize has
 * to come before the first event, because it fills the converter list that convert walks; with an
 * empty list a payload gains nothing but the common parameters. The list's order matters, since a
 * converter sees what the earlier ones wrote. Despite the class's name, no pure virtual of the
 * interface is left open here, so a subclass need not override anything.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/analytic/IAnalyticManager.h"
#include "tavrin/analytics/IAnalyticEventConverter.h"

namespace core::analytic {

// The working facade: each event call gets the common parameters, then each
// enabled provider's converter writes its record into the payload, then the
// tracking SDK's operation of the same name queues it (the SDK must be
// started). Its initialize builds the converters only.
class AbstractAnalyticManager : public IAnalyticManager {
public:
    static constexpr const char* GOOGLE_EVENT = "GAEvent";
    static constexpr const char* GOOGLE_PAGE_VIEW = "GAPageView";

    void initialize(std::shared_ptr<const tavrin::analytics::AnalyticConfiguration> configuration) override;
    void setCustomEventConverter(std::shared_ptr<tavrin::analytics::ICustomEventConverter> converter) override;
    // The overrides here carry no default arguments, and C++ picks defaults by the static type of
    // the object. A caller holding an IAnalyticManager may leave out payload and importance, while
    // a caller holding this class has to spell them out. A changed signature must be changed in
    // the interface too, or override stops the build.
    Action userIdentity(const std::string& id, const std::string& provider, Payload payload, int32_t importance) override;
    Action beginSession(Payload payload, int32_t importance) override;
    Action endSession(Payload payload, int32_t importance) override;
    Action beginGamePlay(const std::string& gamePlayId, const std::string& level, bool isReplay, Text gameMode,
                         Text gameSubMode, Payload payload, int32_t importance) override;
    Action pauseGamePlay(const std::string& gamePlayId, const std::string& level, double score, Payload payload,
                         int32_t importance) override;
    Action resumeGamePlay(const std::string& gamePlayId, const std::string& level, Text gameMode, Text gameSubMode,
                          Payload payload, int32_t importance) override;
    Action endGamePlay(const std::string& gamePlayId, const std::string& level, double score,
                       const tavrin::analytics::sdk::impl::model::EndState& endState, Payload payload,
                       int32_t importance) override;
    Action pageView(const std::string& pageName, Text unused, int32_t stepNumber, Payload payload, int32_t importance) override;
    Action purchase(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
                    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> purchaseItem,
                    std::shared_ptr<tavrin::analytics::sdk::impl::model::PriceInfo> priceInfo, Text location,
                    Payload payload, int32_t importance) override;
    Action purchaseVirtual(std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> purchaseItem,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> paymentItem, Text location,
                           Payload payload, int32_t importance) override;
    Action adImpression(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                        Payload payload, int32_t importance) override;
    Action adClick(const std::string& adProvider, const std::string& adDimensions, const std::string& ad, Payload payload,
                   int32_t importance) override;
    Action customEvent(const std::string& eventName, bool important, Payload payload, int32_t importance) override;
    Action inventoryUpdate(std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> item,
                           std::shared_ptr<tavrin::analytics::sdk::impl::model::InventoryTransactionInfo> transaction,
                           Payload payload, int32_t importance) override;
    Action userGender(const tavrin::analytics::sdk::impl::model::Gender& gender, Payload payload, int32_t importance) override;
    Action userDateOfBirth(int64_t dateOfBirth, Payload payload, int32_t importance) override;
    Action userLocation(const std::string& location, Payload payload, int32_t importance) override;
    Action userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload,
                             int32_t importance) override;
    Action ping(Payload payload, int32_t importance) override;
    Action error(const std::string& message, std::exception_ptr exception, Payload payload, int32_t importance) override;
    Action awardEarned(const std::string& award, Payload payload, int32_t importance) override;
    Action activity(int32_t importance) override;
    Action increaseCounter(const std::string& name, int32_t value, Text gamePlayId) override;
    void setCommonParams(std::shared_ptr<std::vector<tavrin::analytics::KeyValuePair>> params) override;

    // Both accessors return references to the members themselves, so a caller that needs a value
    // beyond the manager's life, or across another initialize, should copy it.
    const std::shared_ptr<const tavrin::analytics::AnalyticConfiguration>& configuration() const { return _conf; }
    const std::vector<std::shared_ptr<tavrin::analytics::IAnalyticEventConverter>>& converters() const { return _converters; }

protected:
    // The common parameters written into the payload (made when null).
    Payload withCommonParams(Payload payload);
    // Every converter in turn, each taking what the one before returned.
    template <class Fn>
    Payload convert(Payload payload, Fn&& fn) {
        // Done before the loop so that converters find the common parameters next to the caller's
        // own keys, and so that a null payload is already an object when the first converter gets
        // it.
        payload = withCommonParams(std::move(payload));
        // fn runs once per converter, so it is called as an lvalue rather than forwarded, which
        // could leave it moved-from after the first call. The payload is moved in and replaced by
        // the result, so fn must return it even when its converter adds nothing. With two
        // converters, p becomes p1 from the first, p1 becomes p2 from the second, and p2 is
        // returned. Entries must not be null, and fn must not change _converters while the loop
        // runs.
        for (const auto& c : _converters) payload = fn(*c, std::move(payload));
        return payload;
    }

    std::string _tavrinServerUrl;
    // Null until a list has been set, so code that reads it has to allow for that. The list is
    // shared with the caller, whose later changes to it show up here too.
    std::shared_ptr<std::vector<tavrin::analytics::KeyValuePair>> _commonParams;
    // The configuration is const through this pointer: the manager can swap it for another but not
    // alter it.
    std::shared_ptr<const tavrin::analytics::AnalyticConfiguration> _conf;
    std::shared_ptr<tavrin::analytics::ICustomEventConverter> _customEventConverter;
    std::vector<std::shared_ptr<tavrin::analytics::IAnalyticEventConverter>> _converters;
};

}  // namespace core::analytic

/*
 * Turns analytics calls into actions of the tracking library and returns them to the caller. Most
 * methods follow one path: a lambda names the matching converter call, convert() applies it to the
 * payload, and the result goes to the method of the same name on Events::track(). The importance
 * reaches the converters only, not the tracking call. ping(), activity() and increaseCounter() go
 * without converters. initialize() fills the converter list from the configuration, so it belongs
 * before the first event.
 */
#include "core/analytic/AbstractAnalyticManager.h"

#include "core/common/logger/Logger.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/ga/GoogleAnalyticEventConverter.h"
#include "tavrin/analytics/gamobile/GAMEventConverter.h"
#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/tapjoy/TapjoyEventConverter.h"

namespace core::analytic {

using tavrin::analytics::IAnalyticEventConverter;
using tavrin::analytics::sdk::Events;
using Model = tavrin::analytics::sdk::impl::model::UserIdentity;
using platform::data::Dict;
using platform::data::Value;

namespace {
// The payload's keys, for a log line that shows no value.
std::string keysOf(const Value& payload) {
    std::string keys;
    // The comma goes in front of every key once the text is no longer empty: the keys level and
    // score give "level,score", and an empty map gives empty text.
    for (const auto& [k, v] : payload.asMap()) keys += (keys.empty() ? "" : ",") + k;
    return keys;
}
}  // namespace

// May be called again: the old converters are dropped first, so the list reflects the latest
// configuration alone. A null configuration leaves the list empty.
void AbstractAnalyticManager::initialize(std::shared_ptr<const tavrin::analytics::AnalyticConfiguration> configuration) {
    _conf = std::move(configuration);
    _converters.clear();
    if (!_conf) return;
    // The list keeps the order of these checks. With Google Analytics and Tapjoy on and the mobile
    // variant off, it holds two converters, Google's first.
    if (_conf->useGoogleAnalytic()) _converters.push_back(std::make_shared<tavrin::analytics::ga::GoogleAnalyticEventConverter>());
    if (_conf->useTapjoy()) _converters.push_back(std::make_shared<tavrin::analytics::tapjoy::TapjoyEventConverter>());
    if (_conf->useGoogleAnalyticMobile())
        _converters.push_back(std::make_shared<tavrin::analytics::gamobile::GAMEventConverter>());
}

// Reaches the converters that are in the list at the time of the call, and initialize() is what
// fills that list. All of them share the one object.
void AbstractAnalyticManager::setCustomEventConverter(std::shared_ptr<tavrin::analytics::ICustomEventConverter> converter) {
    _customEventConverter = converter;
    for (const auto& c : _converters) c->setCustomEventConverter(converter);
}

// The list is shared, not copied, so pairs the caller adds to it later show up in later payloads.
// Null is accepted; withCommonParams() puts an empty list in its place.
void AbstractAnalyticManager::setCommonParams(std::shared_ptr<std::vector<tavrin::analytics::KeyValuePair>> params) {
    _commonParams = std::move(params);
}

IAnalyticManager::Payload AbstractAnalyticManager::withCommonParams(Payload payload) {
    if (!_commonParams) _commonParams = std::make_shared<std::vector<tavrin::analytics::KeyValuePair>>();
    // Anything that is not a map is replaced by an empty one, since the pairs below need keys to
    // go under; its old content is lost.
    if (!payload.isMap()) payload = Value(Dict());
    // A common parameter wins over a payload entry of the same key: a payload with level 3 and a
    // common level 5 leaves level 5. If the list names a key twice, the later pair counts.
    for (const auto& pair : *_commonParams) payload[pair.key()] = pair.value();
    return payload;
}

// Converters get the plain id and provider, while the tracking call gets both wrapped in one
// shared, read-only model.
IAnalyticManager::Action AbstractAnalyticManager::userIdentity(const std::string& id, const std::string& provider,
                                                               Payload payload, int32_t importance) {
    auto identity = std::make_shared<const Model>(id, provider);
    // The lambda captures this call's arguments by reference, here and in the methods below, so it
    // may be used only while the method runs and must not be stored.
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.userIdentity(id, provider, std::move(p), importance);
    });
    return Events::track().userIdentity(identity, std::move(payload));
}

IAnalyticManager::Action AbstractAnalyticManager::beginSession(Payload payload, int32_t importance) {
    payload = convert(std::move(payload),
                      [&](IAnalyticEventConverter& c, Payload p) { return c.beginSession(std::move(p), importance); });
    // Logged after the conversion, so the line lists the keys that are really passed on.
    common::logger::Logger::log("--- AnalyticManager. BeginSession. payload keys=" + keysOf(payload));
    return Events::track().beginSession(std::move(payload));
}

// Takes the same path as beginSession(), but writes no log line.
IAnalyticManager::Action AbstractAnalyticManager::endSession(Payload payload, int32_t importance) {
    payload = convert(std::move(payload),
                      [&](IAnalyticEventConverter& c, Payload p) { return c.endSession(std::move(p), importance); });
    return Events::track().endSession(std::move(payload));
}

// gamePlayId is what the begin, pause, resume and end calls have in common. Nothing is remembered
// between them here, so it is up to the caller to use the same id and a sensible order.
IAnalyticManager::Action AbstractAnalyticManager::beginGamePlay(const std::string& gamePlayId, const std::string& level,
                                                                bool isReplay, Text gameMode, Text gameSubMode,
                                                                Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        // Only the payload is moved. The other arguments are read again by the tracking call
        // below, so they must still be intact after the conversion.
        return c.beginGamePlay(gamePlayId, level, isReplay, gameMode, gameSubMode, std::move(p), importance);
    });
    return Events::track().beginGamePlay(gamePlayId, level, isReplay, gameMode, gameSubMode, std::move(payload));
}

// Sends the score but no game modes; resumeGamePlay() does the reverse.
IAnalyticManager::Action AbstractAnalyticManager::pauseGamePlay(const std::string& gamePlayId, const std::string& level,
                                                                double score, Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.pauseGamePlay(gamePlayId, level, score, std::move(p), importance);
    });
    return Events::track().pauseGamePlay(gamePlayId, level, score, std::move(payload));
}

// The modes have to be given again by the caller, as none are kept from beginGamePlay().
IAnalyticManager::Action AbstractAnalyticManager::resumeGamePlay(const std::string& gamePlayId, const std::string& level,
                                                                 Text gameMode, Text gameSubMode, Payload payload,
                                                                 int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.resumeGamePlay(gamePlayId, level, gameMode, gameSubMode, std::move(p), importance);
    });
    return Events::track().resumeGamePlay(gamePlayId, level, gameMode, gameSubMode, std::move(payload));
}

// The end state is held by reference through both steps, so the caller's object must live until
// the method returns.
IAnalyticManager::Action AbstractAnalyticManager::endGamePlay(const std::string& gamePlayId, const std::string& level,
                                                              double score,
                                                              const tavrin::analytics::sdk::impl::model::EndState& endState,
                                                              Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.endGamePlay(gamePlayId, level, score, endState, std::move(p), importance);
    });
    return Events::track().endGamePlay(gamePlayId, level, score, endState, std::move(payload));
}

// Despite its name, the second argument is used: the converters receive it, and only the tracking
// call goes without it.
IAnalyticManager::Action AbstractAnalyticManager::pageView(const std::string& pageName, Text unused, int32_t stepNumber,
                                                           Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.pageView(pageName, unused, stepNumber, std::move(p), importance);
    });
    return Events::track().pageView(pageName, stepNumber, std::move(payload));
}

// Converters and tracking call share the same three objects. They are not const, so a change made
// by a converter would also show in what is tracked.
IAnalyticManager::Action AbstractAnalyticManager::purchase(
    std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> purchaseItem,
    std::shared_ptr<tavrin::analytics::sdk::impl::model::PriceInfo> priceInfo, Text location, Payload payload,
    int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.purchase(transaction, purchaseItem, priceInfo, location, std::move(p), importance);
    });
    return Events::track().purchase(transaction, purchaseItem, priceInfo, location, std::move(payload));
}

// Here the payment is an item too, not a price as in purchase(). Both items have the same type, so
// swapping them compiles without a word: the bought one comes first, the one paid with second.
IAnalyticManager::Action AbstractAnalyticManager::purchaseVirtual(
    std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> transaction,
    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> purchaseItem,
    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> paymentItem, Text location, Payload payload,
    int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.purchaseVirtual(transaction, purchaseItem, paymentItem, location, std::move(p), importance);
    });
    return Events::track().purchaseVirtual(transaction, purchaseItem, paymentItem, location, std::move(payload));
}

// Three texts in a row, which the compiler cannot tell apart: provider, dimensions, then the ad.
// adClick() keeps the same order.
IAnalyticManager::Action AbstractAnalyticManager::adImpression(const std::string& adProvider, const std::string& adDimensions,
                                                               const std::string& ad, Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.adImpression(adProvider, adDimensions, ad, std::move(p), importance);
    });
    return Events::track().adImpression(adProvider, adDimensions, ad, std::move(payload));
}

// Mirrors adImpression() argument for argument, so a change to one usually belongs in the other.
IAnalyticManager::Action AbstractAnalyticManager::adClick(const std::string& adProvider, const std::string& adDimensions,
                                                          const std::string& ad, Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.adClick(adProvider, adDimensions, ad, std::move(p), importance);
    });
    return Events::track().adClick(adProvider, adDimensions, ad, std::move(payload));
}

// The flag and the number are separate things: important goes to the converters and the tracking
// call, importance to the converters alone.
IAnalyticManager::Action AbstractAnalyticManager::customEvent(const std::string& eventName, bool important, Payload payload,
                                                              int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.customEvent(eventName, important, std::move(p), importance);
    });
    // As in beginSession(), the keys are those left after the conversion, and no values are
    // written.
    common::logger::Logger::log("--- AnalyticManager. customEvent. payload keys=" + keysOf(payload));
    return Events::track().customEvent(eventName, important, std::move(payload));
}

// Item and transaction are shared with the converters in the same way as the objects of
// purchase().
IAnalyticManager::Action AbstractAnalyticManager::inventoryUpdate(
    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> item,
    std::shared_ptr<tavrin::analytics::sdk::impl::model::InventoryTransactionInfo> transaction, Payload payload,
    int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.inventoryUpdate(item, transaction, std::move(p), importance);
    });
    return Events::track().inventoryUpdate(item, transaction, std::move(payload));
}

IAnalyticManager::Action AbstractAnalyticManager::userGender(const tavrin::analytics::sdk::impl::model::Gender& gender,
                                                             Payload payload, int32_t importance) {
    payload = convert(std::move(payload),
                      [&](IAnalyticEventConverter& c, Payload p) { return c.userGender(gender, std::move(p), importance); });
    return Events::track().userGender(gender, std::move(payload));
}

// The number goes on exactly as given, without a range or unit check, so the caller has to supply
// what the receivers expect.
IAnalyticManager::Action AbstractAnalyticManager::userDateOfBirth(int64_t dateOfBirth, Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.userDateOfBirth(dateOfBirth, std::move(p), importance);
    });
    return Events::track().userDateOfBirth(dateOfBirth, std::move(payload));
}

// Takes the place as text; userLocationByGPS() is the variant for coordinates.
IAnalyticManager::Action AbstractAnalyticManager::userLocation(const std::string& location, Payload payload,
                                                               int32_t importance) {
    payload = convert(std::move(payload),
                      [&](IAnalyticEventConverter& c, Payload p) { return c.userLocation(location, std::move(p), importance); });
    return Events::track().userLocation(location, std::move(payload));
}

// Latitude, longitude and accuracy are all doubles and pass unchecked, so a wrong order would go
// unnoticed.
IAnalyticManager::Action AbstractAnalyticManager::userLocationByGPS(double latitude, double longitude, double accuracy,
                                                                    Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.userLocationByGPS(latitude, longitude, accuracy, std::move(p), importance);
    });
    return Events::track().userLocationByGPS(latitude, longitude, accuracy, std::move(payload));
}

// Adds the common parameters directly instead of going through convert(). The importance is left
// unnamed because no converter is there to receive it.
IAnalyticManager::Action AbstractAnalyticManager::ping(Payload payload, int32_t) {
    return Events::track().ping(withCommonParams(std::move(payload)));
}

// The exception is only passed along as a pointer; it is not rethrown or examined here.
IAnalyticManager::Action AbstractAnalyticManager::error(const std::string& message, std::exception_ptr exception,
                                                        Payload payload, int32_t importance) {
    payload = convert(std::move(payload), [&](IAnalyticEventConverter& c, Payload p) {
        return c.error(message, exception, std::move(p), importance);
    });
    return Events::track().error(message, exception, std::move(payload));
}

IAnalyticManager::Action AbstractAnalyticManager::awardEarned(const std::string& award, Payload payload, int32_t importance) {
    payload = convert(std::move(payload),
                      [&](IAnalyticEventConverter& c, Payload p) { return c.awardEarned(award, std::move(p), importance); });
    return Events::track().awardEarned(award, std::move(payload));
}

// Carries no payload, so there is nothing to convert and no place for common parameters.
IAnalyticManager::Action AbstractAnalyticManager::activity(int32_t) { return Events::track().activity(); }

// The order changes on the way: the tracking call wants the game play id first. A call with name
// "moves", value 2 and id "g1" goes on as "g1", "moves", 2.
IAnalyticManager::Action AbstractAnalyticManager::increaseCounter(const std::string& name, int32_t value, Text gamePlayId) {
    return Events::track().increaseCounter(gamePlayId, name, value);
}

}  // namespace core::analytic

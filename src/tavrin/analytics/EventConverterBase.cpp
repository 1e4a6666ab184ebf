/*
 * Turns analytics operations into provider records stored as text in the event's payload. An
 * operation fills a Facts with its own arguments and passes it to write, which asks the hook about
 * custom events, has the provider's make build the record, and puts the flags and the text into
 * the payload. Derived classes supply the table, the key, the provider id and the flags, while the
 * order of steps stays here. The hook is the only state kept between calls, and the updated
 * payload goes back as the return value.
 */
#include "tavrin/analytics/EventConverterBase.h"

namespace tavrin::analytics {

using platform::data::Dict;
using platform::data::Value;

namespace {
// Fields not set by the operation keep their defaults, so a score of 0 may mean either a real zero
// or no score. The provider's table has to choose its fields by op.
EventConverterBase::Facts facts(EventConverterBase::Op op, int32_t importance) {
    EventConverterBase::Facts f;
    f.op = op;
    f.importance = importance;
    return f;
}
}  // namespace

// Takes both arguments by value: f receives the conversion and payload is built up and returned,
// without touching the Facts the caller made.
EventConverterBase::Payload EventConverterBase::write(Facts f, Payload payload) {
    if (f.op == Op::CustomEvent && _hook) {
        // The hook is given a map in either case, an empty one when the payload isn't a map, so it
        // needn't test the type.
        Value current = payload.isMap() ? payload : Value(Dict());
        // A null result is stored as it is, and make must then fall back on eventName. The
        // provider id lets one hook answer differently for each provider.
        f.conversion = _hook->convertCustomEvent(f.eventName, "custom", current, providerId());
    }
    // Runs before the payload is changed. The table sees only the facts, so payload values can
    // reach the record only through the hook's conversion.
    const Record record = make(f);
    // A payload that isn't a map is replaced, and its old value is lost, because the keys below
    // need a map to go into.
    if (!payload.isMap()) payload = Value(Dict());
    // Decided by the category the table chose, not by op, so a virtual purchase is flagged too if
    // its record says "purchase". The flag is only ever set to true; otherwise a value already
    // under the key stays.
    if (flagsPurchases() && record.category == "purchase") payload["isPurchase"] = true;
    if (flagsPageViews() && f.op == Op::PageView) payload["isPageView"] = true;
    // Overwrites an earlier text under the same key. Converters with different keys can write to
    // the same payload in turn and keep each other's records.
    payload[payloadKey()] = record.text;
    // Comes last, so a record whose making threw is not logged as written.
    logWritten(record);
    return payload;
}

EventConverterBase::Payload EventConverterBase::userIdentity(const std::string& identity, const std::string& identityProvider,
                                                             Payload payload, int32_t importance) {
    Facts f = facts(Op::UserIdentity, importance);
    f.identity = identity;
    f.identityProvider = identityProvider;
    return write(std::move(f), std::move(payload));
}

// A session start has no arguments of its own, so the table gets just the op and the importance.
EventConverterBase::Payload EventConverterBase::beginSession(Payload payload, int32_t importance) {
    return write(facts(Op::BeginSession, importance), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::endSession(Payload payload, int32_t importance) {
    return write(facts(Op::EndSession, importance), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::beginGamePlay(const std::string& gamePlayId, const std::string& level,
                                                              bool isReplay, const Text& gameMode, const Text& gameSubMode,
                                                              Payload payload, int32_t importance) {
    Facts f = facts(Op::BeginGamePlay, importance);
    f.gamePlayId = gamePlayId;
    f.level = level;
    f.isReplay = isReplay;
    f.gameMode = gameMode;
    f.gameSubMode = gameSubMode;
    return write(std::move(f), std::move(payload));
}

// For example, level "3" with score 120 gives the table PauseGamePlay, "3" and 120, while isReplay
// stays false and the modes stay unset because a pause doesn't supply them.
EventConverterBase::Payload EventConverterBase::pauseGamePlay(const std::string& gamePlayId, const std::string& level,
                                                              double score, Payload payload, int32_t importance) {
    Facts f = facts(Op::PauseGamePlay, importance);
    f.gamePlayId = gamePlayId;
    f.level = level;
    f.score = score;
    return write(std::move(f), std::move(payload));
}

// Supplies the modes but no score, the reverse of a pause; the score the table sees here is the
// default 0.
EventConverterBase::Payload EventConverterBase::resumeGamePlay(const std::string& gamePlayId, const std::string& level,
                                                               const Text& gameMode, const Text& gameSubMode, Payload payload,
                                                               int32_t importance) {
    Facts f = facts(Op::ResumeGamePlay, importance);
    f.gamePlayId = gamePlayId;
    f.level = level;
    f.gameMode = gameMode;
    f.gameSubMode = gameSubMode;
    return write(std::move(f), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::endGamePlay(const std::string& gamePlayId, const std::string& level,
                                                            double score, const sdk::impl::model::EndState& endState,
                                                            Payload payload, int32_t importance) {
    Facts f = facts(Op::EndGamePlay, importance);
    f.gamePlayId = gamePlayId;
    f.level = level;
    f.score = score;
    // Kept as text, so the Facts doesn't refer back to the caller's EndState.
    f.endState = endState.toString();
    return write(std::move(f), std::move(payload));
}

// Only the page name reaches the table. The second text and the step number are left unnamed
// because Facts has no field for them.
EventConverterBase::Payload EventConverterBase::pageView(const std::string& pageName, const Text&, int32_t, Payload payload,
                                                         int32_t importance) {
    Facts f = facts(Op::PageView, importance);
    f.pageName = pageName;
    return write(std::move(f), std::move(payload));
}

// The table gets the item and the price but not the transaction or the location. Both pointers are
// passed on unchecked, so make must cope with null.
EventConverterBase::Payload EventConverterBase::purchase(const TransactionPtr&, const ItemPtr& purchaseItem,
                                                         const PricePtr& priceInfo, const Text&, Payload payload,
                                                         int32_t importance) {
    // Logged before the record is made, so this line appears even if make throws.
    logPurchase();
    Facts f = facts(Op::Purchase, importance);
    f.item = purchaseItem;
    f.price = priceInfo;
    return write(std::move(f), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::purchaseVirtual(const TransactionPtr&, const ItemPtr& purchaseItem,
                                                                const ItemPtr& paymentItem, const Text&, Payload payload,
                                                                int32_t importance) {
    // A separate op from Purchase, because payment is made with an item: price stays null and
    // paymentItem is set instead.
    Facts f = facts(Op::PurchaseVirtual, importance);
    f.item = purchaseItem;
    f.paymentItem = paymentItem;
    return write(std::move(f), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::adImpression(const std::string& adProvider, const std::string& adDimensions,
                                                             const std::string& ad, Payload payload, int32_t importance) {
    Facts f = facts(Op::AdImpression, importance);
    f.adProvider = adProvider;
    f.adDimensions = adDimensions;
    f.ad = ad;
    return write(std::move(f), std::move(payload));
}

// Fills the same fields as adImpression, so op alone tells the two apart.
EventConverterBase::Payload EventConverterBase::adClick(const std::string& adProvider, const std::string& adDimensions,
                                                        const std::string& ad, Payload payload, int32_t importance) {
    Facts f = facts(Op::AdClick, importance);
    f.adProvider = adProvider;
    f.adDimensions = adDimensions;
    f.ad = ad;
    return write(std::move(f), std::move(payload));
}

// The only operation for which write calls the hook. The bool is not passed on, so neither the
// hook nor the table can act on it.
EventConverterBase::Payload EventConverterBase::customEvent(const std::string& eventName, bool, Payload payload,
                                                            int32_t importance) {
    Facts f = facts(Op::CustomEvent, importance);
    f.eventName = eventName;
    return write(std::move(f), std::move(payload));
}

// Uses the same item field as the purchases; the transaction pointer is what describes the change.
// Either may be null when make reads it.
EventConverterBase::Payload EventConverterBase::inventoryUpdate(const ItemPtr& item, const InventoryTransactionPtr& transaction,
                                                                Payload payload, int32_t importance) {
    Facts f = facts(Op::InventoryUpdate, importance);
    f.item = item;
    f.inventoryTransaction = transaction;
    return write(std::move(f), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::userGender(const sdk::impl::model::Gender& gender, Payload payload,
                                                           int32_t importance) {
    Facts f = facts(Op::UserGender, importance);
    f.gender = gender.toString();
    return write(std::move(f), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::userDateOfBirth(int64_t dateOfBirth, Payload payload, int32_t importance) {
    // The number is passed on as received, with no change of unit or range check.
    Facts f = facts(Op::UserDateOfBirth, importance);
    f.dateOfBirth = dateOfBirth;
    return write(std::move(f), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::userLocation(const std::string& location, Payload payload, int32_t importance) {
    Facts f = facts(Op::UserLocation, importance);
    f.location = location;
    return write(std::move(f), std::move(payload));
}

// The third number, the accuracy, is not recorded. Latitude and longitude default to 0, which is
// also a valid position, so the table must rely on op to know they were given.
EventConverterBase::Payload EventConverterBase::userLocationByGPS(double latitude, double longitude, double, Payload payload,
                                                                  int32_t importance) {
    Facts f = facts(Op::UserLocationByGPS, importance);
    f.latitude = latitude;
    f.longitude = longitude;
    return write(std::move(f), std::move(payload));
}

// Only the message text is recorded; the exception is neither inspected nor rethrown.
EventConverterBase::Payload EventConverterBase::error(const std::string& message, std::exception_ptr, Payload payload,
                                                      int32_t importance) {
    Facts f = facts(Op::Error, importance);
    f.message = message;
    return write(std::move(f), std::move(payload));
}

EventConverterBase::Payload EventConverterBase::awardEarned(const std::string& award, Payload payload, int32_t importance) {
    Facts f = facts(Op::AwardEarned, importance);
    f.award = award;
    return write(std::move(f), std::move(payload));
}

// Like the session operations, it carries no arguments, yet it still goes through write so the
// payload gets its record.
EventConverterBase::Payload EventConverterBase::activity(Payload payload, int32_t importance) {
    return write(facts(Op::Activity, importance), std::move(payload));
}

}  // namespace tavrin::analytics

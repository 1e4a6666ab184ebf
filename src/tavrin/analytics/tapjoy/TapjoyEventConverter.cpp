/*
 * Maps each analytics operation to a Tapjoy record: a name, a category, up to two text parameters
 * and sometimes a values member. make switches on the operation, builds a TapjoyEvent from the
 * facts and returns its JSON text together with its category. DeviceTapjoySender later parses that
 * text, so the place of each parameter matters, above all for purchases.
 */
#include "tavrin/analytics/tapjoy/TapjoyEventConverter.h"

#include "core/common/logger/Logger.h"
#include "tavrin/analytics/tapjoy/TapjoyEvent.h"
#include "tavrin/analytics/utils/ConverterText.h"

namespace tavrin::analytics::tapjoy {

using platform::data::Value;
using T = utils::ConverterText;

EventConverterBase::Record TapjoyEventConverter::make(const Facts& f) const {
    const int32_t i = f.importance;
    // Text and category come from the same event, so the category that logWritten prints matches
    // the one inside the JSON.
    auto record = [](const TapjoyEvent& e) { return Record{e.toJsonText(), e.category()}; };
    using O = std::optional<std::string>;
    switch (f.op) {
        case Op::UserIdentity: return record(TapjoyEvent("userIdenty", "identy", i, f.identity, f.identityProvider));
        case Op::BeginSession: return record(TapjoyEvent("beginSession", "session", i));
        case Op::EndSession: return record(TapjoyEvent("endSession", "session", i));
        case Op::BeginGamePlay: return record(TapjoyEvent("beginGameplay", "gameplay", i, f.level, T::of(f.isReplay)));
        case Op::PauseGamePlay: return record(TapjoyEvent("pauseGameplay", "gameplay", i, f.level, T::of(f.score)));
        case Op::ResumeGamePlay: return record(TapjoyEvent("resumeGameplay", "gameplay", i, f.level, f.gameMode));
        case Op::EndGamePlay: return record(TapjoyEvent("endGameplay", "gameplay", i, f.level, f.endState));
        case Op::PageView: return record(TapjoyEvent("pageView " + f.pageName, "pageView", i));
        case Op::Purchase:
            // Needs both item and price to be set, as neither is checked. The sender reads param1
            // as the price and param2 as the currency, so the quantity goes into the values as a
            // text such as "quantity=3".
            return record(TapjoyEvent(f.item->name(), "purchase", i, T::of(f.price->price()), f.price->currencyCode(),
                                      Value("quantity=" + std::to_string(f.item->quantity()))));
        case Op::PurchaseVirtual:
            // There is no price here, so the quantity takes param1 and param2 stays null.
            return record(TapjoyEvent(f.item->name(), "purchaseVirtual", i, "quantity=" + std::to_string(f.item->quantity())));
        case Op::AdImpression:
            return record(TapjoyEvent("impression. adProvider=" + f.adProvider, "ad", i, f.adDimensions, f.ad));
        case Op::AdClick: return record(TapjoyEvent("click. adProvider=" + f.adProvider, "ad", i, f.adDimensions, f.ad));
        case Op::CustomEvent: {
            // Without a conversion the event keeps its own name under the fixed category "custom";
            // with one, the conversion supplies both name and category.
            if (!f.conversion) return record(TapjoyEvent(f.eventName, "custom", i));
            const auto& params = f.conversion->eventParams();
            // Only the first two conversion parameters have a place in the record; later ones are
            // dropped. With a single parameter, param2 is null.
            const O p1 = params.size() > 0 ? O(params[0].valueAsString()) : O();
            const O p2 = params.size() > 1 ? O(params[1].valueAsString()) : O();
            return record(TapjoyEvent(f.conversion->eventName(), f.conversion->eventCategory(), i, p1, p2));
        }
        case Op::InventoryUpdate:
            // The quantity goes first and the item's key second, while the name carries the item's
            // name.
            return record(TapjoyEvent("update. Item=" + f.item->name(), "inventory", i,
                                      "quantity=" + std::to_string(f.item->quantity()), f.item->key()));
        case Op::UserGender: return record(TapjoyEvent("userGender=" + f.gender, "userInfo", i, f.gender));
        case Op::UserDateOfBirth:
            // The name gets the short date and param1 the full one: "userDateOfBirth=Sun Mar 1
            // 2026" beside "Sun Mar 1 2026 00:00:00 GMT+0000".
            return record(TapjoyEvent("userDateOfBirth=" + T::dateOnly(f.dateOfBirth), "userInfo", i, T::fullDate(f.dateOfBirth)));
        case Op::UserLocation: return record(TapjoyEvent("location=" + f.location, "userInfo", i, f.location));
        case Op::UserLocationByGPS:
            return record(TapjoyEvent("locationByGPS", "userInfo", i, T::of(f.latitude), T::of(f.longitude)));
        // The message travels inside the name, and both parameters are null.
        case Op::Error: return record(TapjoyEvent("message=" + f.message, "error", i));
        case Op::AwardEarned: return record(TapjoyEvent("award=" + f.award, "award", i));
        case Op::Activity: return record(TapjoyEvent("activity", "activity", i));
    }
    // Reached only for an operation value that no case lists; it gets the same record as Activity.
    // Leaving out a default label lets compilers warn when a new operation has no case.
    return record(TapjoyEvent("activity", "activity", i));
}

void TapjoyEventConverter::logWritten(const Record& record) const {
    core::common::logger::Logger::log("--- TapjoyConverter.  Tapjoy event written: category=" + record.category);
}

void TapjoyEventConverter::logPurchase() const { core::common::logger::Logger::log("--- Tapjoy converter. Purchase."); }

}  // namespace tavrin::analytics::tapjoy

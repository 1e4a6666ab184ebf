/*
 * Maps each tracked operation to a GAMEvent and returns its JSON text together with its category,
 * which logWritten() later prints. The switch in make() decides the action, category, label, value
 * and params; GAMEvent takes the action before the category. The resulting actions and param names
 * are read again by the mobile sender, so the two must change together.
 */
#include "tavrin/analytics/gamobile/GAMEventConverter.h"

#include "core/common/logger/Logger.h"
#include "tavrin/analytics/gamobile/GAMEvent.h"
#include "tavrin/analytics/utils/ConverterText.h"

namespace tavrin::analytics::gamobile {

using platform::data::Value;
using T = utils::ConverterText;

namespace {
// An absent text becomes a null value, so its key still appears in the params.
Value text(const std::optional<std::string>& t) { return t ? Value(*t) : Value(); }
}  // namespace

// Reads only the facts that belong to the operation. For purchases and inventory updates the item
// must be set, and for a real purchase the price too, since both are dereferenced unchecked.
EventConverterBase::Record GAMEventConverter::make(const Facts& f) const {
    const int32_t i = f.importance;
    auto record = [](const GAMEvent& e) { return Record{e.toJsonText(), e.category()}; };
    const std::nullopt_t none = std::nullopt;
    switch (f.op) {
        case Op::UserIdentity:
            // These spellings go out as they stand; changing them would change the action and
            // category that are reported.
            return record(GAMEvent("userIdenty", "identy", i, none, 0,
                                   Value::map({{"identity", f.identity}, {"identityProvider", f.identityProvider}})));
        // With label, value and params left off, GAMEvent's defaults apply: no label, a NaN value
        // and null params.
        case Op::BeginSession: return record(GAMEvent("beginSession", "session", i));
        case Op::EndSession: return record(GAMEvent("endSession", "session", i));
        // Level and modes travel in params, which keeps the action the same for every game; the
        // value is a plain 0.
        case Op::BeginGamePlay:
            return record(GAMEvent("beginGameplay", "gameplay", i, none, 0,
                                   Value::map({{"gamePlayId", f.gamePlayId}, {"level", f.level},
                                               {"gameMode", text(f.gameMode)}, {"gameSubMode", text(f.gameSubMode)}})));
        case Op::PauseGamePlay:
            return record(GAMEvent("pauseGameplay", "gameplay", i, none, 0,
                                   Value::map({{"gamePlayId", f.gamePlayId}, {"level", f.level}, {"score", f.score}})));
        case Op::ResumeGamePlay:
            return record(GAMEvent("resumeGameplay", "gameplay", i, none, 0,
                                   Value::map({{"gamePlayId", f.gamePlayId}, {"level", f.level}, {"gameMode", text(f.gameMode)}})));
        case Op::EndGamePlay:
            return record(GAMEvent("endGameplay", "gameplay", i, none, 0,
                                   Value::map({{"gamePlayId", f.gamePlayId}, {"level", f.level}, {"score", f.score},
                                               {"endState", f.endState}})));
        // The page name is the action because the sender passes the action on as the screen name.
        case Op::PageView: return record(GAMEvent(f.pageName, "pageView", i));
        // The sender takes the item name from the action, and the revenue from "price" and
        // "currencyCode" in params. Renaming either key would lose the amount or the currency of
        // the hit.
        case Op::Purchase:
            return record(GAMEvent(f.item->name(), "purchase", i, none, NaN,
                                   Value::map({{"price", f.price->price()}, {"currencyCode", f.price->currencyCode()},
                                               {"quantity", f.item->quantity()}})));
        // Here the quantity is the event's value and "quantity" its label: 3 swords give action
        // "sword", label "quantity" and value 3, with the same number repeated in params.
        case Op::PurchaseVirtual:
            return record(GAMEvent(f.item->name(), "purchaseVirtual", i, std::string("quantity"), f.item->quantity(),
                                   Value::map({{"name", f.item->name()}, {"quantity", f.item->quantity()}, {"type", f.item->type()}})));
        // The provider is part of the action, so impressions of different providers are reported
        // as different actions.
        case Op::AdImpression: return record(GAMEvent("impression. adProvider=" + f.adProvider, "ad", i, f.adDimensions, 0));
        case Op::AdClick: return record(GAMEvent("click. adProvider=" + f.adProvider, "ad", i, f.adDimensions, 0));
        case Op::CustomEvent: {
            // Without a conversion only the event's name is kept, under "custom"; a conversion
            // brings its own name and category.
            if (!f.conversion) return record(GAMEvent(f.eventName, "custom", i));
            platform::data::Dict params;
            const auto& list = f.conversion->eventParams();
            // Params are named by position, counting from 0: two values become "param0" and
            // "param1". Reordering the conversion's list therefore changes what each key means.
            for (size_t n = 0; n < list.size(); ++n) params.set("param" + std::to_string(n), list[n].valueAsString());
            return record(GAMEvent(f.conversion->eventName(), f.conversion->eventCategory(), i, none, NaN, Value(std::move(params))));
        }
        case Op::InventoryUpdate:
            return record(GAMEvent("update. Item=" + f.item->name(), "inventory", i, std::string("quantity"), f.item->quantity(),
                                   Value::map({{"name", f.item->name()}, {"quantity", f.item->quantity()}})));
        case Op::UserGender: return record(GAMEvent("userGender=" + f.gender, "userInfo", i, f.gender, 0));
        case Op::UserDateOfBirth:
            // The action carries the date alone, while the label carries the full date form.
            return record(GAMEvent("userDateOfBirth=" + T::dateOnly(f.dateOfBirth), "userInfo", i, T::fullDate(f.dateOfBirth), 0));
        case Op::UserLocation: return record(GAMEvent("location=" + f.location, "userInfo", i, f.location, 0));
        case Op::UserLocationByGPS:
            return record(GAMEvent("locationByGPS", "userInfo", i, none, 0,
                                   Value::map({{"latitude", f.latitude}, {"longitude", f.longitude}})));
        case Op::Error: return record(GAMEvent("message=" + f.message, "error", i));
        case Op::AwardEarned: return record(GAMEvent("award=" + f.award, "award", i));
        case Op::Activity: return record(GAMEvent("activity", "activity", i));
    }
    // Reached when no case matches: such an operation is recorded as plain activity rather than
    // failing.
    return record(GAMEvent("activity", "activity", i));
}

void GAMEventConverter::logWritten(const Record& record) const {
    core::common::logger::Logger::log("--- Google Analytics Mobile Converter.  GAM event written: category=" + record.category);
}

void GAMEventConverter::logPurchase() const { core::common::logger::Logger::log("--- GAM converter. Purchase."); }

}  // namespace tavrin::analytics::gamobile

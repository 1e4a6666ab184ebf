/*
 * Maps each event operation to one web analytics event of category, action, optional label and
 * value. make() picks the texts by operation and returns the JSON text together with the category;
 * GoogleAnalyticEventSender later parses such a text and tracks it. Details of the event may stay
 * out: the game play records, for example, carry no id, level or score.
 */
#include "tavrin/analytics/ga/GoogleAnalyticEventConverter.h"

#include "tavrin/analytics/ga/GAEvent.h"
#include "tavrin/analytics/utils/ConverterText.h"

namespace tavrin::analytics::ga {

using T = utils::ConverterText;

EventConverterBase::Record GoogleAnalyticEventConverter::make(const Facts& f) const {
    const int32_t i = f.importance;
    auto record = [](const GAEvent& e) { return Record{e.toJsonText(), e.category()}; };
    switch (f.op) {
        case Op::UserIdentity: return record(GAEvent("identy", "userIdenty", i));
        case Op::BeginSession: return record(GAEvent("session", "beginSession", i));
        case Op::EndSession: return record(GAEvent("session", "endSession", i));
        case Op::BeginGamePlay: return record(GAEvent("gameplay", "beginGameplay", i));
        case Op::PauseGamePlay: return record(GAEvent("gameplay", "pauseGameplay", i));
        case Op::ResumeGamePlay: return record(GAEvent("gameplay", "resumeGameplay", i));
        case Op::EndGamePlay: return record(GAEvent("gameplay", "endGameplay", i));
        case Op::PageView: return record(GAEvent("pageView", "pageView " + f.pageName, i));
        case Op::Purchase:
            // The item has to be set here. Three of an item named gem give the action "item=gem",
            // the label "quantity" and the value 3.
            return record(GAEvent("purchase", "item=" + f.item->name(), i, std::string("quantity"), f.item->quantity()));
        case Op::PurchaseVirtual:
            return record(GAEvent("purchaseVirtual", "item=" + f.item->name(), i, std::string("quantity"), f.item->quantity()));
        case Op::AdImpression: return record(GAEvent("ad", "impression. adProvider=" + f.adProvider, i));
        case Op::AdClick: return record(GAEvent("ad", "click. adProvider=" + f.adProvider, i));
        case Op::CustomEvent: {
            // Without a conversion the event keeps its own name as the action, with a null label
            // and value.
            if (!f.conversion) return record(GAEvent("custom", f.eventName, i));
            const auto& params = f.conversion->eventParams();
            std::optional<std::string> label;
            if (!params.empty()) label = params[0].valueAsString();
            // The first parameter becomes the label and the second the value; later ones are not
            // used. For "hard" and 12 the label is "hard" and the value 12. With one parameter the
            // value is NaN, which becomes null in the JSON and 0 in the tracked event.
            const double value = params.size() > 1 ? params[1].valueAsNumber() : NaN;
            return record(GAEvent(f.conversion->eventCategory(), f.conversion->eventName(), i, label, value));
        }
        case Op::InventoryUpdate:
            return record(GAEvent("inventory", "update. Item=" + f.item->name(), i, std::string("quantity"), f.item->quantity()));
        case Op::UserGender: return record(GAEvent("userInfo", "userGender=" + f.gender, i));
        case Op::UserDateOfBirth: return record(GAEvent("userInfo", "userDateOfBirth=" + T::dateOnly(f.dateOfBirth), i));
        case Op::UserLocation: return record(GAEvent("userInfo", "location=" + f.location, i));
        case Op::UserLocationByGPS:
            return record(GAEvent("userInfo", "locationByGPS. lat=" + T::of(f.latitude) + ", long=" + T::of(f.longitude), i));
        case Op::Error: return record(GAEvent("error", "message=" + f.message, i));
        case Op::AwardEarned: return record(GAEvent("award", "award=" + f.award, i));
        case Op::Activity: return record(GAEvent("activity", "activity", i));
    }
    // Reached by an operation value that has no case above; it is recorded as plain activity.
    return record(GAEvent("activity", "activity", i));
}

}  // namespace tavrin::analytics::ga

#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace game::purchase {

// A request of the coins popup on the bus's general channel: data {id: product id}.
class PurchaseEvent : public platform::events::Event {
public:
    static constexpr std::string_view PURCHASE_ITEM_REQUESTED = "purchaseEvent.purchaseItemRequested";
    static constexpr std::string_view PURCHASE_ITEM_CONFIRMED = "purchaseEvent.purchaseItemConfirmed";
    static constexpr std::string_view PURCHASE_ITEM_FAILED = "purchaseEvent.purchaseItemFailed";
    static constexpr std::string_view PURCHASE_ITEM_USER_CANCELED = "purchaseEvent.purchaseItemUserCanceled";

    explicit PurchaseEvent(std::string_view type, bool bubbles = false, platform::data::Value data = {})
        : Event(type, bubbles, std::move(data)) {}
};

}  // namespace game::purchase

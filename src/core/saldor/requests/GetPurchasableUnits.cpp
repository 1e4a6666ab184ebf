/*
 * Asks the page for its store packs and keeps them as entities. execute() posts or completes at
 * once; the answer goes through readAnswer() and RequestHelper into _items, which stays readable
 * after completion.
 */
#include "core/saldor/requests/GetPurchasableUnits.h"

#include "core/saldor/IConfiguration.h"
#include "core/saldor/requests/RequestHelper.h"

namespace core::saldor::requests {

using platform::data::Value;

GetPurchasableUnits::GetPurchasableUnits() : AbstractCommunicationRequest(REQUEST_ID, REQUEST_CALLBACK_ID) {}

void GetPurchasableUnits::execute() {
    postWhen(&IConfiguration::isStore);
}

void GetPurchasableUnits::externalCallBack(const std::optional<std::string>& message) {
    if (completed()) return;
    const Value payload = readAnswer(message);
    // An answer that is no JSON object leaves successed false and the list empty, even though the
    // error code is still 0.
    if (payload.isMap()) {
        _successed = _responceError == 0;
        for (const Value& element : payload["result"].asList()) _items.push_back(RequestHelper::fetchInventoryPack(element));
    }
    complete();
}

std::string GetPurchasableUnits::fieldsText() const {
    std::string items;
    for (const auto& pack : _items) items += (items.empty() ? "" : ",") + pack.toString();
    return std::string("successed=") + (_successed ? "true" : "false") + " items=[" + items + "]";
}

}  // namespace core::saldor::requests

/*
 * Asks the page's store for the user's balance and passes it on to the manager.
 */
#include "core/saldor/requests/GetUserBalanceRequest.h"

#include "core/saldor/ICommunicationManager.h"
#include "core/saldor/IConfiguration.h"
#include "core/saldor/requests/RequestHelper.h"

namespace core::saldor::requests {

using platform::data::Value;

GetUserBalanceRequest::GetUserBalanceRequest() : AbstractCommunicationRequest(REQUEST_ID, REQUEST_CALLBACK_ID) {}

void GetUserBalanceRequest::execute() {
    postWhen(&IConfiguration::isStore);
}

void GetUserBalanceRequest::externalCallBack(const std::optional<std::string>& message) {
    if (completed()) return;
    const Value payload = readAnswer(message);
    if (payload.isMap()) {
        const Value& result = payload["result"];
        // On an error code or without a result object, userBalance stays 0 and the manager's
        // balance is not touched.
        if (_responceError == 0 && result.isMap()) {
            _userBalance = RequestHelper::intOf(result["balance"]);
            // Comes before complete(), whose destroy() drops the manager pointer.
            if (ICommunicationManager* manager = communicationManager()) manager->setUserBalance(_userBalance);
        }
    }
    complete();
}

}  // namespace core::saldor::requests

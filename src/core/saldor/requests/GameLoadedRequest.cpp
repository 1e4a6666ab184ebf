/*
 * Announces the loaded game to the page, hands the answer to the configuration, and completes on
 * the first answer or on expiry.
 */
#include "core/saldor/requests/GameLoadedRequest.h"

#include "core/saldor/IConfiguration.h"
#include "core/saldor/requests/RequestHelper.h"

namespace core::saldor::requests {

GameLoadedRequest::GameLoadedRequest() : AbstractCommunicationRequest(REQUEST_ID, REQUEST_CALLBACK_ID) {}

void GameLoadedRequest::execute() {
    // Has to run before post(), because message() names the page's callback function only while
    // the timer runs.
    armExpiry();
    takePlayerFunction();
    post();
}

void GameLoadedRequest::externalCallBack(const std::optional<std::string>& message) {
    if (completed()) return;
    _responceResult = message ? platform::data::Value(*message) : platform::data::Value();
    if (message) {
        if (IConfiguration* config = configuration()) config->initializeFrom(RequestHelper::parseServerMessage(message));
    }
    complete();
}

}  // namespace core::saldor::requests

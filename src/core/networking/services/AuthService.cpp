/*
 * Signs the user in: one authenticate call goes out through the base service, and its answer
 * becomes a stored token and an event. Listeners learn the outcome from that event alone, since
 * the method returns before or after the answer without telling which.
 */
#include "core/networking/services/AuthService.h"

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/UserAuthenticateNetworkCall.h"

namespace core::networking::services {

using platform::data::Value;

void AuthService::authentiticate() {
    // The service holds its active calls and a call holds its callback, so a strong pointer here
    // would form a cycle.
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    auto onResult = [weak](const calls::CallResultPtr& result) {
        auto service = std::dynamic_pointer_cast<AuthService>(weak.lock());
        if (!service) return;
        if (!result) {
            service->raise(NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED);
            return;
        }
        const Value& token = result->Result["AuthToken"];
        if (result->ErrorCode == ServiceErrorCodes::SUCCESS && token.isString() && !token.str().empty()) {
            // The token is stored before the event goes out, so listeners of the completion event
            // can already read it from the parameters.
            if (service->params()) service->params()->setData(ServiceParams::USER_AUTH_TOKEN, token.str());
            service->raise(NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE);
            return;
        }
        // A success without a token signs nobody in.
        const int code = result->ErrorCode != ServiceErrorCodes::SUCCESS ? result->ErrorCode : ServiceErrorCodes::BAD_CONNECTION;
        service->raise(NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED, Value::map({{"errorCode", code}}));
    };
    executeCall(std::make_shared<calls::UserAuthenticateNetworkCall>(std::nullopt, std::nullopt, std::nullopt,
                                                                    calls::makeCallBack(onResult)));
}

}  // namespace core::networking::services

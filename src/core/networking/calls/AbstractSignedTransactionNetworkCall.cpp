/*
 * Puts the session key among the parameters at the hand-over, before any id is requested; an
 * absent token removes the parameter instead of sending it empty.
 */
#include "core/networking/calls/AbstractSignedTransactionNetworkCall.h"

#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

void AbstractSignedTransactionNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractUniqueTransactionNetworkCall::setServiceParams(std::move(params));
    setFromService("userSessionKey", ServiceParams::USER_AUTH_TOKEN);
}

}  // namespace core::networking::calls

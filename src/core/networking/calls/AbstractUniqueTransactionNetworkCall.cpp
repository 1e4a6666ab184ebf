/*
 * Splits sending into two steps: executeInternal asks for a transaction id, and the callback of
 * that request runs onGetTransactionId, whose base version does the real send. A subclass that
 * signs must therefore do it before calling the base version. When the call ends in a time-out,
 * the id it carried is logged.
 */
#include "core/networking/calls/AbstractUniqueTransactionNetworkCall.h"

#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/ServiceErrorCodes.h"
#include "platform/log/Log.h"

namespace core::networking::calls {

using platform::data::Value;

AbstractUniqueTransactionNetworkCall::AbstractUniqueTransactionNetworkCall(std::string methodName, CallParams params,
                                                                           CallBack callback, bool useCachedData,
                                                                           bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(std::move(methodName), std::move(params), std::move(callback), useCachedData,
                                  preventDuplicateSends) {}

void AbstractUniqueTransactionNetworkCall::executeInternal() {
    requestTransactionId(std::nullopt, [this](const CallResultPtr& result) { onGetTransactionId(result); });
}

void AbstractUniqueTransactionNetworkCall::onGetTransactionId(const CallResultPtr&) {
    AbstractPlatformNetworkCall::executeInternal();
}

void AbstractUniqueTransactionNetworkCall::signWithTransactionId(const CallResultPtr& result) {
    // An answer without an id counts as 0: the parameter is then set to 0 but the signed text is
    // empty, while an id of 42 is signed as "42".
    const int64_t id = transactionIdOf(result).value_or(0);
    setParamValue("transactionUniqId", Value(id));
    // The id must be in the list before sign() appends ts, because the signature covers the values
    // in order.
    _signParams.push_back(Value(id == 0 ? std::string() : std::to_string(id)));
    sign();
}

void AbstractUniqueTransactionNetworkCall::beforeCompletion(const CallResultPtr& result) {
    if (!result || result->ErrorCode != ServiceErrorCodes::TIMEOUT) return;
    platform::log::warning("net", "NETWORK WARNING: " + id() + " (transactionUniqId " +
                                      NetworkManagerUtil::textOf(getParamValue("transactionUniqId")) +
                                      ") timed out after it was sent: its outcome is unknown, and it is not sent again");
}

void AbstractUniqueTransactionNetworkCall::destroy() {
    _signParams.clear();
    AbstractPlatformNetworkCall::destroy();
}

}  // namespace core::networking::calls

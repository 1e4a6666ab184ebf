#include "core/networking/calls/AbstractUniqueTransactionNetworkCall.h"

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
    const int64_t id = transactionIdOf(result).value_or(0);
    setParamValue("transactionUniqId", Value(id));
    _signParams.push_back(Value(id == 0 ? std::string() : std::to_string(id)));
    sign();
}

void AbstractUniqueTransactionNetworkCall::destroy() {
    _signParams.clear();
    AbstractPlatformNetworkCall::destroy();
}

}  // namespace core::networking::calls

#pragma once
#include "core/networking/calls/AbstractUniqueTransactionNetworkCall.h"

namespace core::networking::calls {

// A transaction call for the user's session: "userSessionKey" at the
// hand-over; once the id arrives, "transactionUniqId", "ts" and "sign" over
// its values, the id and ts.
class AbstractSignedTransactionNetworkCall : public AbstractUniqueTransactionNetworkCall {
public:
    using AbstractUniqueTransactionNetworkCall::AbstractUniqueTransactionNetworkCall;
    // Adds "userSessionKey" (the "userAuthToken" setting).
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;

protected:
    void onGetTransactionId(const CallResultPtr& result) override {
        signWithTransactionId(result);
        AbstractUniqueTransactionNetworkCall::onGetTransactionId(result);
    }
};

}  // namespace core::networking::calls

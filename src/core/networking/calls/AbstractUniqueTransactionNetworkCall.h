#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// A call that first obtains a transaction id and only then sends itself.
// It is never batched: a batch would carry it without its id, time stamp and
// signature, so it is executed by itself. When the id call fails, the call
// ends with that code, unsent (1004 when the id call timed out). A call that
// timed out after it was sent (1001) may have been applied: that end is
// logged as an unknown outcome, and the call is never sent again.
class AbstractUniqueTransactionNetworkCall : public AbstractPlatformNetworkCall {
public:
    AbstractUniqueTransactionNetworkCall(std::string methodName, CallParams params = {}, CallBack callback = nullptr,
                                         bool useCachedData = true, bool preventDuplicateSends = false);

    bool batchable() const override { return false; }
    void destroy() override;

protected:
    void executeInternal() override;
    void beforeCompletion(const CallResultPtr& result) override;
    // Sends this call; a subclass adds the id, time stamp and signature first.
    virtual void onGetTransactionId(const CallResultPtr& result);
    // Sets "transactionUniqId", appends the id and then the time stamp to
    // signParams and signs.
    void signWithTransactionId(const CallResultPtr& result);
};

}  // namespace core::networking::calls

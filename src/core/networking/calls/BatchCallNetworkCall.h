#pragma once
#include <map>

#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// The result cache of a service: a call's hash to its result.
using ResultCache = std::map<std::string, CallResultPtr>;

// The calls a service queued, sent as one "Misc/BatchExecute" request. The
// k-th element of the answer's Result list answers the k-th call sent; calls
// answered from the cache take no element. Each element is signature-tested
// as its own call would test it.
class BatchCallNetworkCall : public AbstractPlatformNetworkCall {
public:
    BatchCallNetworkCall();

    // Queues a platform call (anything else is refused with false).
    bool add(const NetworkCallPtr& call);
    // Takes the flush callback as its own and fills each call's slot from
    // the cache where it can; the others go into the method list.
    void process(CallBack flushCallback, const ResultCache& cache);
    size_t numCalls() const { return _queue.size(); }
    // The "methods" list as it will be sent.
    const platform::data::List& methods() const { return _methods; }
    void destroy() override;

protected:
    void executeInternal() override;
    // Answers every queued call from its slot, in queue order.
    void beforeCompletion(const CallResultPtr& result) override;

private:
    struct Entry {
        std::shared_ptr<AbstractPlatformNetworkCall> call;
        CallResultPtr slot;
        bool filled = false;
    };
    std::vector<Entry> _queue;
    platform::data::List _methods;
    std::map<std::string, std::vector<NetworkCallPtr>> _merged;
};

}  // namespace core::networking::calls

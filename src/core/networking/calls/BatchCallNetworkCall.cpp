/*
 * Collects calls, sends them as one method list and deals the answers back out. The order is add,
 * process, execute: process settles which calls the cache answers and lists the rest,
 * executeInternal sends that list, and beforeCompletion walks the queue again to match answers by
 * position. Queue and method list must therefore not change between process and completion.
 */
#include "core/networking/calls/BatchCallNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceErrorCodes.h"
#include "platform/log/Log.h"

namespace core::networking::calls {

using platform::data::List;
using platform::data::Value;

BatchCallNetworkCall::BatchCallNetworkCall()
    : AbstractPlatformNetworkCall(NetworkCallTypes::BATCH_CALL, {}, nullptr, false, false) {}

bool BatchCallNetworkCall::add(const NetworkCallPtr& call) {
    auto platformCall = std::dynamic_pointer_cast<AbstractPlatformNetworkCall>(call);
    if (!platformCall) return false;
    // The new call may absorb queued ones: it can mark each for deletion, and a marked call leaves
    // the queue but is kept under its method name, so that its callback still gets a result.
    if (platformCall->batchOptimization()) {
        for (auto it = _queue.begin(); it != _queue.end();) {
            platformCall->optimizeBatchCall(*it->call);
            if (it->call->markedForDelete()) {
                _merged[it->call->id()].push_back(it->call);
                it = _queue.erase(it);
            } else {
                ++it;
            }
        }
    }
    _queue.push_back({platformCall, nullptr, false});
    return true;
}

// Call this once everything is queued: a call added later would have no entry in the method list,
// and a merge could drop one already listed. Parameters are copied as they stand now, so each call
// needs its service parameters first.
void BatchCallNetworkCall::process(CallBack flushCallback, const ResultCache& cache) {
    setCallback(std::move(flushCallback));
    _methods.clear();
    for (auto& entry : _queue) {
        if (entry.call->useCachedData()) {
            auto hit = cache.find(entry.call->hash());
            if (hit != cache.end()) {
                // The filled flag, not the slot pointer, marks a cache hit, so a cached null still
                // counts as an answer.
                entry.slot = hit->second;
                entry.filled = true;
                continue;
            }
        }
        List params;
        for (const auto& [name, value] : entry.call->params()) params.push_back(Value::map({{"Name", name}, {"Value", value}}));
        _methods.push_back(Value::map({{"MethodName", entry.call->batchMethodName()}, {"Params", Value(std::move(params))}}));
    }
}

// The request goes out even when the cache answered every call.
void BatchCallNetworkCall::executeInternal() {
    setParamValue("methods", Value(_methods));
    if (_methods.empty()) setParamValue("methods", Value(List{}));  // an empty list is still a list
    AbstractPlatformNetworkCall::executeInternal();
}

void BatchCallNetworkCall::beforeCompletion(const CallResultPtr& result) {
    auto* batch = dynamic_cast<entities::BatchCallResult*>(result.get());
    const std::vector<Entry> queue = _queue;  // a callback may destroy the batch
    // Counts only the answers used up, apart from the queue index. With A, B and C queued and B
    // cached, two methods are sent: A takes element 0, B keeps its slot and C, at index 2, takes
    // element 1.
    size_t counter = 0;
    for (size_t index = 0; index < queue.size(); ++index) {
        const auto& call = queue[index].call;
        CallResultPtr slot = queue[index].slot;
        // Without a batch result an unfilled slot stays null, and the callback receives that null.
        if (!queue[index].filled && result) {
            if (batch && batch->results) {
                if (counter < batch->results->size()) {
                    slot = (*batch->results)[counter++];
                    // The signature test comes before the code is read, so what follows sees the
                    // code that the test left.
                    call->checkSignature(*slot);
                    if (slot->ErrorCode == ServiceErrorCodes::USER_SESSION_UNDEFINED) raise(NetworkManagerEvent::CONNECTION_LOST);
                } else {
                    // The answer list is short: this call got no answer.
                    slot = std::make_shared<entities::PlatformCallResult>();
                    slot->ErrorCode = ServiceErrorCodes::BAD_CONNECTION;
                    slot->ErrorMessage = "no answer in the batch";
                }
            } else {
                platform::log::warning("net", "NETWORK WARNING: BatchCall -- Data was not returned for call " +
                                                  std::to_string(index) + " " + call->batchMethodName());
                // The batch failed as a whole: each call carries its failure.
                slot = std::make_shared<entities::PlatformCallResult>();
                // A batch that reports success but brings no result list must not look like
                // success to its calls, so BAD_CONNECTION stands in.
                slot->ErrorCode = result->ErrorCode != ServiceErrorCodes::SUCCESS ? result->ErrorCode : ServiceErrorCodes::BAD_CONNECTION;
                slot->ErrorMessage = result->ErrorMessage;
            }
        }
        const std::string method = call->id();
        if (slot && slot->ErrorCode != ServiceErrorCodes::SUCCESS)
            platform::log::warning("net", "NETWORK WARNING: Network Call Error: (id) " + method + " (errorCode) " +
                                              std::to_string(slot->ErrorCode) + " (errorMsg) " +
                                              slot->ErrorMessage.value_or("null") + " (in a batch)");
        if (CallBack callback = call->callback()) (*callback)(slot);
        // Absorbed calls share the slot of the first queued call with their method name. Their
        // list is taken out of the map before any callback runs, so a destroy() from a callback
        // cannot pull it away mid-loop.
        auto merged = _merged.find(method);
        if (merged != _merged.end()) {
            auto calls = std::move(merged->second);
            _merged.erase(merged);
            for (auto& m : calls) {
                if (CallBack callback = m->callback()) (*callback)(slot);
                m->destroy();
            }
        }
        // Once a callback has destroyed the batch, the remaining calls get no callback from here.
        if (destroyed()) return;
    }
}

void BatchCallNetworkCall::destroy() {
    // The queue is emptied before its calls are destroyed, so code that re-enters the batch
    // meanwhile finds nothing queued.
    auto queue = std::move(_queue);
    _queue.clear();
    for (auto& entry : queue) entry.call->destroy();
    for (auto& [name, calls] : _merged)
        for (auto& c : calls) c->destroy();
    _merged.clear();
    AbstractPlatformNetworkCall::destroy();
}

}  // namespace core::networking::calls

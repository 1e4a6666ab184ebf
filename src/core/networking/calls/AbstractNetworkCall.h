#pragma once
#include <optional>

#include "core/networking/calls/INetworkCall.h"

namespace core::networking::calls {

// The base of every call: method name, ordered parameters, flags, the
// process-wide unique id, completion. Its own sending completes at once
// with no answer; subclasses send.
class AbstractNetworkCall : public INetworkCall {
public:
    AbstractNetworkCall(std::string methodName, CallParams params = {}, CallBack callback = nullptr,
                        bool useCachedData = true, bool preventDuplicateSends = true);
    ~AbstractNetworkCall() override;

    void stop(const CallResultPtr& result) override;
    void optimizeBatchCall(INetworkCall&) override {}
    platform::data::Value getParamValue(std::string_view name) const override;
    void setParamValue(std::string_view name, platform::data::Value value) override;
    bool logEnabled() const override { return _logEnabled; }
    int64_t bytesSent() const override { return _bytesSent; }
    int64_t bytesTotal() const override { return _bytesTotal; }
    int64_t uniqueId() const override { return _uniqueId; }
    const std::string& id() const override { return _id; }
    std::string executeMethodName() const override { return _id; }
    std::string batchMethodName() const override;
    const CallBack& callback() const override { return _callback; }
    void setCallback(CallBack callback) override { _callback = std::move(callback); }
    const CallResultPtr& resultData() const override { return _result; }
    bool useCachedData() const override { return _useCachedData; }
    bool preventDuplicateSends() const override { return _preventDuplicateSends; }
    const std::string& hash() override;
    bool batchable() const override { return true; }
    bool batchOptimization() const override { return false; }
    std::string requestMethod() const override { return "POST"; }
    bool markedForDelete() const override { return _markedForDelete; }
    void setMarkedForDelete(bool value) override { _markedForDelete = value; }
    void setServiceParams(std::shared_ptr<ServiceParams> params) override { _serviceParams = std::move(params); }
    void execute() override;
    bool completed() const override { return _completed; }
    void destroy() override;

    // The method name followed by every parameter value, in order.
    virtual platform::data::List paramList() const;
    // What the cache key is made of: paramList(), unless the call's own
    // values enter the parameters only at the hand-over.
    virtual platform::data::List identityValues() const { return paramList(); }
    const CallParams& params() const { return _params; }
    const std::shared_ptr<ServiceParams>& serviceParams() const { return _serviceParams; }
    // How many calls the process has made so far.
    static int64_t createdCalls();

protected:
    virtual void executeInternal();
    // The answer (none when none came) parsed into the result, then checked,
    // then completion.
    void onCallComplete(const std::optional<std::string>& answer);
    // Absent: no result; empty text or not JSON: an empty record; else the
    // parsed object as the record.
    virtual CallResultPtr processData(const std::optional<std::string>& answer);
    // Raises callComplete, calls the callback, destroys the call. Once: from
    // its start the call is complete, so a stop or answer meanwhile is ignored.
    void finishCall(const CallResultPtr& result);
    // What runs first in finishCall, once the call counts as complete; the
    // base does nothing.
    virtual void beforeCompletion(const CallResultPtr&) {}
    bool destroyed() const { return _destroyed; }
    // Whether the call may still report (not completed, not destroyed).
    bool live() const { return !_completed && !_destroyed; }
    // Keeps the call alive until it completes.
    void holdWhileInFlight();
    // Runs a transaction-id call ("Security/TransactionUniqIdCreate") with the
    // settings text and this call's service parameters, by itself (not
    // through a service); `then` gets its result when it brought an id, else
    // this call ends with the id call's code (1000 for an answer without id),
    // unsent.
    void requestTransactionId(const std::optional<std::string>& settings, std::function<void(const CallResultPtr&)> then);
    // The transaction id of an id call's answer: a whole non-zero number, or
    // none when the answer failed or carries no id.
    static std::optional<int64_t> transactionIdOf(const CallResultPtr& result);
    // Raises a NetworkManagerEvent on the call.
    void raise(std::string_view type, platform::data::Value data = {});

    bool _logEnabled = true;
    int64_t _bytesSent = 0;
    int64_t _bytesTotal = 0;
    CallResultPtr _result;
    std::shared_ptr<ServiceParams> _serviceParams;

private:
    int64_t _uniqueId;
    std::string _id;
    CallParams _params;
    platform::data::Dict _paramMap;
    CallBack _callback;
    bool _useCachedData;
    bool _preventDuplicateSends;
    bool _markedForDelete = false;
    std::optional<std::string> _hash;
    bool _completed = false;
    bool _destroyed = false;
    std::shared_ptr<INetworkCall> _inFlight;
    std::shared_ptr<INetworkCall> _idCall;
};

}  // namespace core::networking::calls

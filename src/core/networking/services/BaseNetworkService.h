#pragma once
#include <map>
#include <memory>

#include "core/networking/calls/BatchCallNetworkCall.h"
#include "core/networking/services/IBaseNetworkService.h"
#include "core/networking/services/ServiceStateController.h"
#include "platform/runtime/LoopQueue.h"

namespace core::networking::services {

// What every web service does: active calls with their callbacks, the
// batch, the result cache (successful results only), the server-time probe
// and the flush timer. One watchdog serves the process: each initialisation
// replaces (and destroys) the previous one. Services live in shared pointers.
class BaseNetworkService : public virtual IBaseNetworkService, public std::enable_shared_from_this<BaseNetworkService> {
public:
    static constexpr int version = 7;
    static constexpr int64_t PROBE_INTERVAL_MS = 5000;
    static constexpr int PROBE_TICKS = 30;

    BaseNetworkService();
    ~BaseNetworkService() override;

    void initialize(bool enabled, double flushIntervalSeconds, std::shared_ptr<ServiceParams> params) override;
    void executeCall(const calls::NetworkCallPtr& call) override;
    void batchCall(const calls::NetworkCallPtr& call) override;
    void flushBatch(const calls::CallBack& callback = nullptr) override;
    void invalidateSession() override;
    bool ifBatchHasCalls() const override;
    void removeCallBack(const calls::CallBack& callback) override;
    bool enabled() const override { return _enabled; }
    void destroy() override;

    // Client-internal: the active call with that unique id, or null.
    calls::NetworkCallPtr getCallByUniqueId(int64_t uniqueId) const;
    const std::shared_ptr<ServiceParams>& params() const { return _params; }
    bool destroyed() const { return _destroyed; }
    size_t activeCalls() const { return _active.size(); }
    const calls::ResultCache& cache() const { return _cache; }

    // The watchdog every service registers its calls with (null before any
    // initialisation and after a destroy).
    static ServiceStateController* watchdog();

protected:
    // Runs once the profile answer of "GetUserInfo" for the logged-in user arrives.
    void syncProfile(const platform::data::Value& profile);
    void raise(std::string_view type, platform::data::Value data = {});
    std::shared_ptr<BaseNetworkService> self() { return weak_from_this().lock(); }

private:
    void sendProbe();
    void onProbeAnswer(const calls::CallResultPtr& result);
    void onCallComplete(calls::INetworkCall& call);
    void onCallConnectionLost(calls::INetworkCall& call, const platform::data::Value& data);
    void stopTimers();
    void forgetCallback(int64_t uniqueId);

    bool _enabled = false;
    bool _destroyed = false;
    bool _profileSynced = false;
    std::shared_ptr<ServiceParams> _params;
    std::map<int64_t, calls::NetworkCallPtr> _active;
    // A callback's identity to the ids of the active calls that carry it.
    std::map<const void*, std::pair<calls::CallBack, std::vector<int64_t>>> _callbacks;
    std::shared_ptr<calls::BatchCallNetworkCall> _batch;
    calls::ResultCache _cache;
    platform::runtime::LoopQueue* _loop = nullptr;
    platform::runtime::LoopQueue::Token _probeTimer = 0;
    int _probeTicks = 0;
    platform::runtime::LoopQueue::Token _flushTimer = 0;
};

}  // namespace core::networking::services

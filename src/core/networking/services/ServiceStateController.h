#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/networking/calls/INetworkCall.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/LoopQueue.h"

namespace core::networking {
class ServiceParams;
}

namespace core::networking::services {

class BaseNetworkService;

// The service-state watchdog: watches calls sent with a callback; when the
// oldest has waited for the time-out it tests the network by fetching a
// URL, waits once more, and at the second time-out in a row reports
// "connectionLost". Losses and tests are reported on the service of the call
// concerned (else on the service that made the watchdog). Registrations use
// the wall clock, timers the main loop's clock.
class ServiceStateController {
public:
    static constexpr const char* CONNECTION_HIGH = "high";
    static constexpr const char* CONNECTION_LOW = "low";
    static constexpr const char* CONNECTION_BAD = "bad";
    static constexpr int64_t MAX_PLATFORM_TIMEOUT = 60000;
    static constexpr int64_t PING_TIMEOUT = 5000;
    static constexpr int PINGS_COUNT = 3;
    static constexpr int MAX_TRIES = 2;

    ServiceStateController(std::weak_ptr<BaseNetworkService> service, std::shared_ptr<ServiceParams> params);
    ~ServiceStateController();

    // Starts watching: takes the test URL ("crossdomainUrl" when set, else
    // the "testUrl" setting, else the common-service URL). A second call changes nothing.
    void activate();
    // Watches the call (active watchdog, logEnabled call only); `owner` is the
    // service that sent it.
    void addCall(const calls::NetworkCallPtr& call, const std::shared_ptr<BaseNetworkService>& owner);
    void completeCall(calls::INetworkCall& call);
    // Fetches the test URL; `then` gets "high", "low" or "bad".
    void checkConnection(std::function<void(const std::string&)> then = nullptr);
    // A call's "connectionLost": raised again on the call's own service with
    // the member "call" (the method name) added to its data.
    void passOnConnectionLost(calls::INetworkCall& call, const platform::data::Value& data,
                              const std::shared_ptr<BaseNetworkService>& owner);

    bool active() const { return _active; }
    int64_t customTimeout() const { return _customTimeout; }
    void setCustomTimeout(int64_t ms) { _customTimeout = ms; }
    int64_t warningTimeout() const { return _warningTimeout; }
    void setWarningTimeout(int64_t ms) { _warningTimeout = ms; }
    void setDebug(bool debug) { _debug = debug; }
    bool destroyed() const { return _destroyed; }
    size_t pendingCount() const { return _pending.size(); }
    const std::string& testUrl() const { return _testUrl; }
    void destroy();

    // The first of the two error lines of a failed call: user, tenant key
    // (only whether it is set), game and the server clock as a local date.
    std::string errorLine(const calls::INetworkCall& call) const;

private:
    struct Pending {
        int64_t registeredAt;
        std::string method;
        std::weak_ptr<BaseNetworkService> owner;
    };
    void startTimeout(int64_t delay);
    void stopTimeout();
    void rearmForOldest();
    void onTimeout();
    void onTestDone(const std::string& quality);
    void onTestTimeout();
    void stopTestTimer();
    void cancelFetch();
    std::shared_ptr<BaseNetworkService> reportTarget() const;
    void raiseOn(const std::shared_ptr<BaseNetworkService>& service, std::string_view type, platform::data::Value data);

    std::weak_ptr<BaseNetworkService> _service;
    std::shared_ptr<ServiceParams> _params;
    std::map<int64_t, Pending> _pending;
    int64_t _oldest = -1;
    int64_t _customTimeout = MAX_PLATFORM_TIMEOUT;
    int64_t _warningTimeout = MAX_PLATFORM_TIMEOUT * 2 / 3;
    int64_t _delay = MAX_PLATFORM_TIMEOUT;
    int _tries = 0;
    bool _active = false;
    bool _debug = false;
    bool _destroyed = false;
    std::string _testUrl;
    platform::runtime::LoopQueue* _loop = nullptr;
    platform::runtime::LoopQueue::Token _timeoutTimer = 0;
    platform::runtime::LoopQueue::Token _testTimer = 0;
    int _testTicks = 0;
    std::function<void(const std::string&)> _continuation;
    platform::net::HttpClient* _fetchClient = nullptr;
    platform::net::HttpClient::Token _fetch = 0;
    std::shared_ptr<ServiceStateController*> _alive;
};

}  // namespace core::networking::services

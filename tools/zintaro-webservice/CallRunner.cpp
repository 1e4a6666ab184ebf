/*
 * Runs a JSON plan of service calls one step at a time and sends each event and result to an
 * output function, stamped with the milliseconds since the start. The plan is checked as a whole
 * first; then the services are set up on a local loop queue, and the steps begin once the common
 * service reports that it is initiated. Everything happens on the calling thread: callbacks are
 * served while turnUntil() turns the loop, and they report back through shared flags and a count
 * of open calls. One time limit covers the whole run. The services must be destroyed before the
 * client and the loop they use.
 */
#include "CallRunner.h"

#include <chrono>
#include <thread>

#include "ClusterOperations.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkServiceCreator.h"
#include "core/networking/NetworkTransport.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/services/BaseNetworkService.h"
#include "core/networking/services/IAuthService.h"
#include "core/networking/services/ICommonService.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Settings.h"

namespace webservice {

using core::networking::NetworkManagerEvent;
using core::networking::ServiceParams;
using platform::data::List;
using platform::data::Value;

namespace {

// The events that run() listens for on both services, built once on first use.
const std::vector<std::string_view>& serviceEvents() {
    static const std::vector<std::string_view> events = {
        NetworkManagerEvent::NETWORK_MANAGER_INITIATED, NetworkManagerEvent::CONNECTION_LOST,
        NetworkManagerEvent::CHECK_CONNECTION, NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE,
        NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED};
    return events;
}

// A call that ends without a result is reported as a null value, so its step still shows in the
// output.
Value resultValue(const core::networking::calls::CallResultPtr& result) { return result ? result->toValue() : Value(); }

}  // namespace

// Returns an empty text for a usable plan, otherwise the first problem with its step, counted from
// 0. Arguments are only checked to be a list; their number and types show when the operation is
// called, as an ArgumentError.
std::string CallRunner::validate(const Value& plan) {
    if (!plan.isList()) return "the plan must be a JSON list of steps";
    for (size_t i = 0; i < plan.size(); ++i) {
        const Value& step = plan.at(i);
        const std::string where = "step " + std::to_string(i);
        if (!step.isMap() || !step["op"].isString()) return where + ": needs an \"op\" text";
        const std::string op = step["op"].str();
        if (op == "wait") {
            if (!step["ms"].isNumber() || step["ms"].asNumber() < 0) return where + ": \"wait\" needs \"ms\" >= 0";
            continue;
        }
        // These three are handled by run() itself and have no entry in the operations table.
        if (op == "auth" || op == "flush" || op == "sync") continue;
        if (!clusterOperations().count(op)) return where + ": unknown operation \"" + op + "\"";
        if (step.has("args") && !step["args"].isList()) return where + ": \"args\" must be a list";
        if (step.has("batch") && !step["batch"].isBool()) return where + ": \"batch\" must be true or false";
    }
    return {};
}

CallRunner::CallRunner(CallOptions options, Value plan, Output output)
    : _options(std::move(options)), _plan(std::move(plan)), _output(std::move(output)) {}

// Returns 1 for a bad plan, bad settings or bad arguments, and 0 otherwise. Running into the time
// limit also gives 0, with the remaining steps left out.
int CallRunner::run(std::string* error) {
    using Clock = std::chrono::steady_clock;
    // The time limit counts from here, so loading settings and initiating the services use up part
    // of it.
    const auto start = Clock::now();
    auto elapsed = [start] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); };
    auto fail = [error](const std::string& text) {
        if (error) *error = text;
        return 1;
    };
    if (std::string bad = validate(_plan); !bad.empty()) return fail(bad);

    std::shared_ptr<ServiceParams> params;
    if (!_options.settingsFile.empty()) {
        try {
            auto settings = platform::runtime::Settings::load(_options.settingsFile);
            ServiceParams::markSecrets(settings);
            params = ServiceParams::fromSettings(settings);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    } else {
        params = std::make_shared<ServiceParams>();
    }
    // Later values replace earlier ones: first the settings file, then the URL, then the single
    // parameters, which win even over the URL.
    if (!_options.url.empty()) params->setData(ServiceParams::SALDOR_COMMON_SERVICE, _options.url);
    for (const auto& [key, value] : _options.params) params->setData(key, value);

    platform::runtime::LoopQueue loop;
    platform::runtime::LoopQueue::setMain(&loop);
    // Declared after the loop it refers to, so it is destroyed before it.
    platform::net::HttpClient client(loop);
    core::networking::NetworkTransport::setClient(&client);

    // These live outside the block of the services because callbacks captured them by reference
    // and may still run during destroy() and drain().
    int outstanding = 0;
    bool initiated = false;
    bool authDone = true;
    {
        core::networking::NetworkServiceCreator creator;
        auto* auth = creator.getAuthService("call");
        auto* common = creator.getCommonService("call");
        for (auto [service, name] : {std::pair<core::networking::services::IBaseNetworkService*, const char*>{auth, "auth"},
                                     {common, "common"}}) {
            for (auto type : serviceEvents()) {
                // Listeners are added before initialize(), so an event sent during that call isn't
                // missed. The name is copied into the listener, since the loop variable is gone
                // when events arrive.
                service->addEventListener(type, [&, name = std::string(name)](platform::events::Event& e) {
                    _output(Value::map({{"t", elapsed()}, {"service", name}, {"event", e.type()}, {"data", e.data()}}));
                    if (name == "common" && e.type() == NetworkManagerEvent::NETWORK_MANAGER_INITIATED) initiated = true;
                    if (name == "auth" && (e.type() == NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE ||
                                           e.type() == NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED))
                        authDone = true;
                });
            }
        }
        // The common service comes last, so the process's watchdog is its own.
        auth->initialize(true, _options.flushSeconds, params);
        common->initialize(true, _options.flushSeconds, params);
        if (_options.watchdogTimeoutMs)
            if (auto* watchdog = core::networking::services::BaseNetworkService::watchdog())
                watchdog->setCustomTimeout(*_options.watchdogTimeoutMs);

        // Turns the loop until done() holds or time is up, sleeping 1 ms between turns to spare
        // the processor. done() is asked once more at the end, so a condition met in the last turn
        // still counts.
        auto turnUntil = [&](const std::function<bool()>& done) {
            while (!done() && elapsed() < _options.timeoutMs) {
                loop.runTurn();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        bool running = turnUntil([&] { return initiated; });
        for (size_t i = 0; running && i < _plan.size(); ++i) {
            const Value& step = _plan.at(i);
            const std::string op = step["op"].str();
            if (op == "wait") {
                const int64_t until = elapsed() + step["ms"].asInt();
                // With a limit of 5000 ms, a wait of 500 begun at 4800 would end at 5300. The loop
                // stops at 5000 with neither condition true, and the plan ends there.
                running = turnUntil([&] { return elapsed() >= until; }) || elapsed() < _options.timeoutMs;
                continue;
            }
            if (op == "sync") {
                // Waits for every open call, including batched ones from earlier steps.
                running = turnUntil([&] { return outstanding == 0; });
                continue;
            }
            if (op == "auth") {
                // Cleared before the call, so an answer that arrives during it isn't overwritten.
                // A failed authentication also ends the wait, and the plan goes on.
                authDone = false;
                auth->authentiticate();
                running = turnUntil([&] { return authDone; });
                continue;
            }
            // The callback may run after this step's scope (at the time-out, when the services go).
            auto done = std::make_shared<bool>(false);
            // Counted before the call is made, because the callback may run during it and subtract
            // at once.
            ++outstanding;
            // The step number is copied: batched calls don't wait, so the loop may have moved on
            // when the result comes. done is shared for the same reason.
            auto callback = core::networking::calls::makeCallBack([&, i, done](const core::networking::calls::CallResultPtr& r) {
                _output(Value::map({{"t", elapsed()}, {"step", int64_t(i)}, {"result", resultValue(r)}}));
                --outstanding;
                *done = true;
            });
            if (op == "flush") {
                common->flushBatch(callback);
                // Waits for the flush's own callback only; a sync step waits for the batched calls
                // as well.
                running = turnUntil([&] { return *done; });
                continue;
            }
            const bool batch = step["batch"].isTrue();
            try {
                clusterOperations().at(op)(*common, batch, step["args"].asList(), callback);
            } catch (const ArgumentError& e) {
                creator.destroy();
                core::networking::NetworkTransport::setClient(nullptr);
                platform::runtime::LoopQueue::setMain(nullptr);
                return fail("step " + std::to_string(i) + " (" + op + "): " + e.what());
            }
            // A batched call is left open and the next step starts at once; any other call holds
            // the plan until its result is in.
            if (!batch) running = turnUntil([&] { return *done; });
        }
        // Gives batched calls that no sync step waited for the time that remains.
        turnUntil([&] { return outstanding == 0; });
        // Whatever is still in flight ends now, its callback with null.
        creator.destroy();
        loop.drain(10);
    }
    // Both globals point to locals of this function, so they are cleared before it returns.
    core::networking::NetworkTransport::setClient(nullptr);
    platform::runtime::LoopQueue::setMain(nullptr);
    return 0;
}

}  // namespace webservice

/*
 * Runs a reference server inside the test process and starts services against it, so a test can
 * compare what its callbacks got with what the server was asked. A test makes a rig and a
 * Reference, then calls started, which returns once the first server-time event has come. From
 * there Results gathers the answers on the client side, and requestsOf reads the lines the server
 * reported.
 */
#pragma once
// A reference server on loopback for web-service tests, with the lines it
// reports kept for the test to read.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/calls/INetworkCall.h"
#include "core/networking/services/CommonService.h"
#include "support/WebServiceRig.h"
#include "zintaro-webservice/ReferenceServer.h"

namespace wstest {

struct Reference {
    explicit Reference(std::vector<webservice::Fault> faults = {}) {
        webservice::PlatformOptions options;
        options.sessions = {{"token-1", "ann"}, {"token-2", "bob"}};
        options.gameData = {{"levels/version", "7"}, {"levels/count", "25"}};
        options.faults = std::move(faults);
        // The callback keeps a pointer to this object and may run while the test reads the lines,
        // so both sides take the mutex.
        server = std::make_unique<webservice::ReferenceServer>(options, 0, [this](const platform::data::Value& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
    }
    std::shared_ptr<core::networking::ServiceParams> params() const { return testsupport::WebServiceRig::params(server->url()); }
    // The reported requests of a method, in order.
    std::vector<platform::data::Value> requestsOf(const std::string& method) {
        std::lock_guard lock(mutex);
        std::vector<platform::data::Value> out;
        for (const auto& l : lines)
            if (l["method"].str() == method) out.push_back(l);
        // Returns copies, so the caller can look at them without the lock while more lines arrive.
        return out;
    }
    size_t requestCount() {
        std::lock_guard lock(mutex);
        return lines.size();
    }

    std::mutex mutex;
    std::vector<platform::data::Value> lines;
    // Declared last and so destroyed first, while the lines and the mutex that its callback uses
    // still exist.
    std::unique_ptr<webservice::ReferenceServer> server;
};

// A callback that keeps every result it gets.
struct Results {
    std::vector<core::networking::calls::CallResultPtr> got;
    // The callback refers to this object, which must therefore outlive any call that may still
    // answer.
    core::networking::calls::CallBack callback() {
        return core::networking::calls::makeCallBack([this](const core::networking::calls::CallResultPtr& r) { got.push_back(r); });
    }
};

// Initialises the service and waits for its first server-time answer.
inline void start(testsupport::WebServiceRig& rig, core::networking::services::IBaseNetworkService& service,
                  std::shared_ptr<core::networking::ServiceParams> params, double flushSeconds = 0) {
    using core::networking::NetworkManagerEvent;
    bool initiated = false;
    // Added before initialize, because a first probe that fails raises the event within that call.
    service.addEventListener(NetworkManagerEvent::NETWORK_MANAGER_INITIATED, [&](platform::events::Event&) { initiated = true; });
    service.initialize(true, flushSeconds, std::move(params));
    EXPECT_TRUE(rig.runUntil([&] { return initiated; }));
    service.removeEventListeners(NetworkManagerEvent::NETWORK_MANAGER_INITIATED);
}

// A common service started on the reference server.
inline std::shared_ptr<core::networking::services::CommonService> started(
    testsupport::WebServiceRig& rig, Reference& ref, std::shared_ptr<core::networking::ServiceParams> params = nullptr,
    double flushSeconds = 0) {
    auto service = std::make_shared<core::networking::services::CommonService>();
    start(rig, *service, params ? params : ref.params(), flushSeconds);
    return service;
}

}  // namespace wstest

#pragma once
// The loop, clocks and HTTP transport that web-service tests run on: a
// manual clock drives the main loop's timers and the wall clock, while HTTP
// goes to real loopback servers.
#include <functional>
#include <memory>
#include <string>

#include "core/networking/ServiceParams.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

namespace testsupport {

class WebServiceRig {
public:
    WebServiceRig();
    ~WebServiceRig();
    WebServiceRig(const WebServiceRig&) = delete;
    WebServiceRig& operator=(const WebServiceRig&) = delete;

    // Turns the loop until `done` holds; false when it did not within the
    // real-time limit (a hang fails the test instead of blocking it).
    bool runUntil(const std::function<bool()>& done, int realMs = 10000);
    // Turns the loop for a while of real time (answers that should not come).
    void settle(int realMs = 100);
    // Moves the manual clock on and runs one turn (due timers fire).
    void advance(int64_t ms);

    // Parameters of a platform at `url` with the reference server's defaults.
    static std::shared_ptr<core::networking::ServiceParams> params(const std::string& url, const std::string& tenant = "zintaro-reference",
                                                                   const std::string& salt = "reference-salt",
                                                                   const std::string& token = "token-1",
                                                                   const std::string& login = "ann");

    platform::runtime::ManualClock clock{0, 1'700'000'000'000};
    platform::runtime::LoopQueue loop{&clock};
    std::unique_ptr<platform::net::HttpClient> client;
};

}  // namespace testsupport

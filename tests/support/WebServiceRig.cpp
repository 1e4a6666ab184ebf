/*
 * Runs the HTTP client on a main loop whose timers follow a manual clock, while waiting is
 * measured in real time. Tests start requests, turn the loop with runUntil() until the answer is
 * in, and use advance() for timers. The constructor installs loop, clock and transport client
 * globally, and the destructor undoes it in reverse.
 */
#include "support/WebServiceRig.h"

#include <chrono>
#include <thread>

#include "core/networking/NetworkTransport.h"

namespace testsupport {

using core::networking::ServiceParams;

WebServiceRig::WebServiceRig() {
    platform::runtime::LoopQueue::setMain(&loop);
    platform::runtime::setWallClock(&clock);
    client = std::make_unique<platform::net::HttpClient>(loop);
    core::networking::NetworkTransport::setClient(client.get());
}

WebServiceRig::~WebServiceRig() {
    // Unhooked before the client is destroyed, so the transport is not left with a dangling
    // pointer.
    core::networking::NetworkTransport::setClient(nullptr);
    client.reset();
    platform::runtime::setWallClock(nullptr);
    platform::runtime::LoopQueue::setMain(nullptr);
}

bool WebServiceRig::runUntil(const std::function<bool()>& done, int realMs) {
    // The steady clock is used because the manual one stands still here, and a limit on it would
    // not be reached.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done()) {
        // Checked after `done`, so a condition that already holds succeeds without a turn, even
        // with a limit of 0.
        if (std::chrono::steady_clock::now() > limit) return false;
        loop.runTurn();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void WebServiceRig::settle(int realMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    // Uses up the whole period, so keep it short.
    while (std::chrono::steady_clock::now() < limit) {
        loop.runTurn();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void WebServiceRig::advance(int64_t ms) {
    // Moves the clock in one jump with a single turn after it; replies from a server still need
    // runUntil().
    clock.advance(ms);
    loop.runTurn();
}

std::shared_ptr<ServiceParams> WebServiceRig::params(const std::string& url, const std::string& tenant, const std::string& salt,
                                                     const std::string& token, const std::string& login) {
    auto p = std::make_shared<ServiceParams>();
    p->setData(ServiceParams::SALDOR_COMMON_SERVICE, url);
    p->setData(ServiceParams::SALDOR_KEY, tenant);
    p->setData(ServiceParams::MD_5_SIGN, salt);
    p->setData(ServiceParams::USER_AUTH_TOKEN, token);
    p->setData(ServiceParams::LOGIN, login);
    p->setData(ServiceParams::AUTHORIZATION_KEY, "authorization-key");
    p->setData(ServiceParams::GAME_KEY, "zintaro");
    return p;
}

}  // namespace testsupport

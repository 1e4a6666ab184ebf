/*
 * Sends a message or batch to the telemetry server first and fans it out to the other providers
 * from the server's answer. Both send paths check their input, hand a lambda to the telemetry
 * sender, and on a "complete" result call toProviders before passing the result to the caller's
 * callback. This class creates the telemetry and web senders; derived classes fill in the Tapjoy
 * and mobile ones after this constructor has run.
 */
#include "tavrin/analytics/AbstractMultipleProvidersSender.h"

#include <stdexcept>

#include "core/common/logger/Logger.h"
#include "platform/log/Log.h"
#include "tavrin/analytics/ga/GoogleAnalyticEventSender.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"
#include "tavrin/analytics/sdk/impl/HttpEventSender.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/ta/TAEventSender.h"

namespace tavrin::analytics {

using core::common::logger::Logger;
using sdk::impl::HttpClient;
using sdk::impl::HttpEventSender;

AbstractMultipleProvidersSender::AbstractMultipleProvidersSender(std::shared_ptr<const AnalyticConfiguration> configuration,
                                                                 std::string defaultTAServerUri)
    : _conf(std::move(configuration)), _defaultTAServerUri(std::move(defaultTAServerUri)) {
    // Checked before the telemetry sender is built, because the next line dereferences taInfo().
    if (!_conf || !_conf->taInfo()) throw std::invalid_argument("the analytics configuration has no telemetry settings");
    _taSender = std::make_shared<ta::TAEventSender>(_conf->taInfo()->tavrinServerUrl());
    Logger::log("--- TA Sender created ---");
    if (_conf->useGoogleAnalytic()) {
        _gaSender = std::make_shared<ga::GoogleAnalyticEventSender>(_conf);
        Logger::log("--- GA Sender created ---");
    }
}

// Expires the weak pointers held by pending lambdas, so an answer that arrives after destruction
// doesn't reach the providers through a dangling this.
AbstractMultipleProvidersSender::~AbstractMultipleProvidersSender() { _alive.reset(); }

sdk::api::IEventSender* AbstractMultipleProvidersSender::gaSender() const { return _gaSender.get(); }

// Runs fn on the enabled senders one after another in this thread; fn may therefore capture the
// caller's locals by reference.
template <class Fn>
void AbstractMultipleProvidersSender::toProviders(const std::string& what, Fn&& fn) {
    // A slot is null when its flag is off or when no derived class has created the sender, and the
    // loop skips it.
    const std::pair<const char*, sdk::api::IEventSender*> providers[] = {
        {"Tapjoy", _conf->useTapjoy() ? _tjSender.get() : nullptr},
        {"Google Analytics web", _conf->useGoogleAnalytic() ? _gaSender.get() : nullptr},
        {"Google Analytics mobile", _conf->useGoogleAnalyticMobile() ? _gamSender.get() : nullptr},
    };
    for (const auto& [name, sender] : providers) {
        if (!sender) continue;
        // The try sits inside the loop so that a provider throwing a std::exception doesn't stop
        // the ones after it: if Tapjoy refuses, both Google senders still get their turn.
        try {
            fn(*sender);
        } catch (const std::exception& e) {
            platform::log::warning(sdk::impl::Trace::LOG, std::string("--- Multiple sender: ") + name + " refused " + what +
                                                              ": " + e.what());
        }
    }
}

void AbstractMultipleProvidersSender::send(const sdk::EventMessagePtr& message, Callback callback) {
    Logger::log("--- Multiple sender send() method invoked ---");
    // Runs before the telemetry sender sees the message, and so before the lambda reads
    // message->describe().
    HttpEventSender::checkMessage(message);
    std::weak_ptr<bool> alive = _alive;
    _taSender->send(message, [this, alive, message, callback](const std::string& result) {
        // On a result other than "complete" the providers get nothing, so a message sent again
        // after a failure doesn't reach them twice.
        if (!alive.expired() && result == HttpClient::COMPLETE)
            toProviders(message->describe(), [&](sdk::api::IEventSender& s) { s.send(message); });
        // Called even when this sender is gone, since it uses only the lambda's own copies.
        if (callback) callback(result);
    });
}

void AbstractMultipleProvidersSender::sendBatch(const sdk::EventMessageBatchPtr& batch, Callback callback) {
    Logger::log("--- Multiple sender sendBatch() method invoked ---");
    HttpEventSender::checkBatch(batch);
    std::weak_ptr<bool> alive = _alive;
    _taSender->sendBatch(batch, [this, alive, batch, callback](const std::string& result) {
        // The batch follows the same rule as a single message: providers receive it whole, after
        // the server has taken it. The count is only the label for a refusal warning.
        if (!alive.expired() && result == HttpClient::COMPLETE)
            toProviders("a batch of " + std::to_string(batch->eventMessages->size()),
                        [&](sdk::api::IEventSender& s) { s.sendBatch(batch); });
        if (callback) callback(result);
    });
}

// Contacts neither the server nor a provider, so "complete" here says nothing about whether the
// server can be reached. The callback runs before this method returns.
void AbstractMultipleProvidersSender::sendPing(Callback callback) {
    Logger::log("--- Multiple sender ping() method invoked ---");
    if (callback) callback(HttpClient::COMPLETE);
}

}  // namespace tavrin::analytics

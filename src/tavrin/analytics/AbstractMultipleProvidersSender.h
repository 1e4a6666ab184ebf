#pragma once
#include <memory>
#include <string>

#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/api/IEventSender.h"

namespace tavrin::analytics {

namespace ta {
class TAEventSender;
}
namespace ga {
class GoogleAnalyticEventSender;
}

// Delivers every message and batch to the own telemetry server, whose answer
// alone goes back to the delivery loop, and, once the server has taken it
// ("complete"), to each enabled provider, once. A provider that fails is
// logged and never holds delivery back. A ping answers "complete" at once.
class AbstractMultipleProvidersSender : public sdk::api::IEventSender {
public:
    // The telemetry base is the configuration's; `defaultTAServerUri` serves
    // when it gives none. Throws std::invalid_argument without telemetry settings.
    AbstractMultipleProvidersSender(std::shared_ptr<const AnalyticConfiguration> configuration, std::string defaultTAServerUri);
    ~AbstractMultipleProvidersSender() override;

    void send(const sdk::EventMessagePtr& message, Callback callback = {}) override;
    void sendBatch(const sdk::EventMessageBatchPtr& batch, Callback callback = {}) override;
    void sendPing(Callback callback = {}) override;

    ta::TAEventSender& taSender() const { return *_taSender; }
    sdk::api::IEventSender* gaSender() const;
    sdk::api::IEventSender* tjSender() const { return _tjSender.get(); }
    sdk::api::IEventSender* gamSender() const { return _gamSender.get(); }

protected:
    std::shared_ptr<const AnalyticConfiguration> _conf;
    std::string _defaultTAServerUri;
    std::shared_ptr<ta::TAEventSender> _taSender;
    std::shared_ptr<ga::GoogleAnalyticEventSender> _gaSender;
    std::shared_ptr<sdk::api::IEventSender> _tjSender;
    std::shared_ptr<sdk::api::IEventSender> _gamSender;

private:
    // The providers, in the order Tapjoy, web, mobile.
    template <class Fn>
    void toProviders(const std::string& what, Fn&& fn);

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavrin::analytics

#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"

namespace platform::native {

class Standins;

// The desktop mobile-analytics service: trackers by property id that take
// screen-view, event, item and transaction hits. Every hit is kept (hits()),
// in order, for the one who looks; nothing leaves the machine. A hit whose
// script outcome ("gaMobile.screenView", "gaMobile.event", "gaMobile.item",
// "gaMobile.transaction") is a failure throws std::runtime_error with the
// outcome's text, as a failing extension call would. The calls are recorded
// by kind only: hits carry what the game reported, the property id is a setting.
class GoogleAnalyticsMobile {
public:
    static constexpr std::string_view NAME = "gaMobile";

    class Tracker {
    public:
        Tracker(GoogleAnalyticsMobile& owner, std::string trackingId) : _owner(owner), _trackingId(std::move(trackingId)) {}
        const std::string& trackingId() const { return _trackingId; }
        void sendScreenView(const std::string& screenName);
        void sendEvent(const std::string& category, const std::string& action, const std::optional<std::string>& label,
                       double value, const data::Value& extra);
        void sendItem(const std::string& transactionId, const std::string& name, const std::string& sku, double price,
                      const std::optional<std::string>& category, int64_t quantity, const std::optional<std::string>& currency);
        void sendTransaction(const std::string& transactionId, const std::string& affiliation, double revenue, double tax,
                             double shipping, const std::optional<std::string>& currency);

    private:
        GoogleAnalyticsMobile& _owner;
        std::string _trackingId;
    };

    static bool isSupported(Standins& hub);
    explicit GoogleAnalyticsMobile(Standins& hub);

    // The tracker for a property id, made on first use.
    Tracker& getTracker(const std::string& trackingId);

    // {kind: "screenView" | "event" | "item" | "transaction", ...the hit's fields}
    const std::vector<data::Value>& hits() const { return _hits; }
    void clearHits() { _hits.clear(); }

private:
    void hit(std::string_view kind, data::Value fields);

    Standins& _hub;
    std::map<std::string, std::unique_ptr<Tracker>> _trackers;
    std::vector<data::Value> _hits;
};

}  // namespace platform::native

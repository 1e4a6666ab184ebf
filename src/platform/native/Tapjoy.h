#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"

namespace platform::native {

class Standins;

// The desktop Tapjoy service: started with an SDK key and options, it takes
// event and purchase calls and keeps each (calls()); nothing leaves the
// machine. A call whose script outcome ("tapjoy.start", "tapjoy.event",
// "tapjoy.purchase") is a failure throws std::runtime_error with its text.
// The key is never recorded or logged.
class Tapjoy {
public:
    static constexpr std::string_view NAME = "tapjoy";

    static bool isSupported(Standins& hub);
    explicit Tapjoy(Standins& hub);

    void start(const std::string& sdkKey, const data::Value& flags);
    bool started() const { return _started; }
    void trackEvent(const std::string& name, const std::string& category, const std::optional<std::string>& parameter1,
                    const std::optional<std::string>& parameter2, const data::Value& values);
    void trackPurchase(const std::string& product, const std::optional<std::string>& currency, double price,
                       const std::string& campaign);

    // {kind: "event" | "purchase", ...the call's arguments}
    const std::vector<data::Value>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

private:
    void call(std::string_view kind, data::Value fields);

    Standins& _hub;
    bool _started = false;
    std::vector<data::Value> _calls;
};

}  // namespace platform::native

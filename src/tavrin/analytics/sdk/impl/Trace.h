#pragma once
// What the tracking SDK reports for play automation (`--events`), and the
// log channel of its diagnostic lines. No entry carries a payload value or a
// user, device or session id.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace tavrin::analytics::sdk::impl {

class Trace {
public:
    static constexpr std::string_view LOG = "analytics";
    // {event, id}: a new message is stored in a queue.
    static constexpr std::string_view QUEUED = "analytics.queued";
    // {event, reason}: a message is lost ("invalid", "offline-cap", "declined", "corrupted").
    static constexpr std::string_view DROPPED = "analytics.dropped";
    // {path, ids, result, status}: a telemetry request was answered.
    static constexpr std::string_view SENT = "analytics.sent";
    // {provider, kind, id}: a provider received a hit for a message.
    static constexpr std::string_view HIT = "analytics.hit";

    using Sink = std::function<void(std::string_view type, const platform::data::Dict& fields)>;
    // Replaces the sink; returns the previous one. Without a sink the lines
    // go to the play-automation event file, when one is open.
    static Sink setSink(Sink sink);
    static void emit(std::string_view type, const platform::data::Dict& fields);
    static bool active();

    static void dropped(const std::optional<std::string>& eventName, std::string_view reason);
};

}  // namespace tavrin::analytics::sdk::impl

#pragma once
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/data/Value.h"

namespace tavrin::analytics::sdk {

// One telemetry message. Every property is unset (null, NaN) until the
// tracking manager or the delivery loop sets it.
class EventMessage {
public:
    using Text = std::optional<std::string>;

    Text eventName;
    Text eventId;
    Text sentTime;
    Text appId;
    Text hostId;
    Text SDK;
    platform::data::Value payload;  // a map, or null
    Text eventTime;
    double createTimeNumber = std::numeric_limits<double>::quiet_NaN();

    // 1 when a was made later than b, -1 when earlier, 0 when at the same time.
    static int compareByCreateTime(const EventMessage& a, const EventMessage& b);

    // The wire form: one object with the nine property names; unset values null.
    nlohmann::ordered_json toJson() const;
    std::string toJsonText() const;
    // Reads the wire form back; null (and *error says why) when a member has
    // the wrong type or the text is no JSON object.
    static std::shared_ptr<EventMessage> fromJson(const nlohmann::ordered_json& json, std::string* error = nullptr);
    static std::shared_ptr<EventMessage> fromJsonText(const std::string& text, std::string* error = nullptr);

    // "PageView 1f0c…" style description for log lines: the name and the id only.
    std::string describe() const;
};

using EventMessagePtr = std::shared_ptr<EventMessage>;

}  // namespace tavrin::analytics::sdk

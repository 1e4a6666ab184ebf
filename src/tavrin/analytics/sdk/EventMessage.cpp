/*
 * Converts a telemetry message to its JSON wire form and back. Writing emits all nine names, with
 * null for unset texts; reading accepts a missing member like a null one, but refuses a wrong
 * type. The text versions wrap the object versions, and reading reports failure by a null result
 * and an optional error text instead of throwing.
 */
#include "tavrin/analytics/sdk/EventMessage.h"

#include <cmath>

#include "tavrin/analytics/sdk/utils/Json.h"

namespace tavrin::analytics::sdk {

namespace {
nlohmann::ordered_json text(const EventMessage::Text& t) {
    if (!t) return nullptr;
    return *t;
}

// Returns false only for a member that is present, not null and not a string; absent and null both
// clear the field and count as success.
bool readText(const nlohmann::ordered_json& j, const char* key, EventMessage::Text& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_string()) {
        if (error) *error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}
}  // namespace

// A NaN time, the unset state, makes both comparisons false, so such a message compares as 0 with
// any other.
int EventMessage::compareByCreateTime(const EventMessage& a, const EventMessage& b) {
    if (a.createTimeNumber > b.createTimeNumber) return 1;
    if (a.createTimeNumber < b.createTimeNumber) return -1;
    return 0;
}

nlohmann::ordered_json EventMessage::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["eventName"] = text(eventName);
    j["eventId"] = text(eventId);
    j["sentTime"] = text(sentTime);
    j["appId"] = text(appId);
    j["hostId"] = text(hostId);
    j["SDK"] = text(SDK);
    j["payload"] = utils::Json::toWire(payload);
    j["eventTime"] = text(eventTime);
    j["createTimeNumber"] = utils::Json::number(createTimeNumber);
    return j;
}

// dump() throws when a string is not valid UTF-8, so callers must be ready for an exception.
std::string EventMessage::toJsonText() const { return toJson().dump(); }

// Stops at the first bad member, so the error names that one and the half-filled message is
// discarded. Unknown members are ignored.
std::shared_ptr<EventMessage> EventMessage::fromJson(const nlohmann::ordered_json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<EventMessage>();
    if (!readText(j, "eventName", m->eventName, error) || !readText(j, "eventId", m->eventId, error) ||
        !readText(j, "sentTime", m->sentTime, error) || !readText(j, "appId", m->appId, error) ||
        !readText(j, "hostId", m->hostId, error) || !readText(j, "SDK", m->SDK, error) ||
        !readText(j, "eventTime", m->eventTime, error))
        return nullptr;
    if (auto it = j.find("payload"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) {
            if (error) *error = "\"payload\" is not an object";
            return nullptr;
        }
        m->payload = platform::data::Value::fromJson(*it);
    }
    // When missing or null the time stays NaN, so an unset time survives the trip out and back.
    if (auto it = j.find("createTimeNumber"); it != j.end() && !it->is_null()) {
        if (!it->is_number()) {
            if (error) *error = "\"createTimeNumber\" is not a number";
            return nullptr;
        }
        m->createTimeNumber = it->get<double>();
    }
    return m;
}

std::shared_ptr<EventMessage> EventMessage::fromJsonText(const std::string& text, std::string* error) {
    // The false turns parse exceptions off; bad text yields a discarded value, which must be
    // tested before use.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not JSON";
        return nullptr;
    }
    return fromJson(j, error);
}

std::string EventMessage::describe() const {
    return (eventName ? *eventName : std::string("(no name)")) + " " + (eventId ? *eventId : std::string("(no id)"));
}

}  // namespace tavrin::analytics::sdk

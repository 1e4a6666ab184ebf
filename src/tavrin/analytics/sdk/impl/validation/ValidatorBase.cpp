/*
 * Checks one message against the limits in the settings and throws at the first broken rule,
 * without changing the message. The order is name, then three identifying fields, then the payload
 * entry by entry, so a message that breaks several rules reports the earliest. The member overload
 * supplies the stored settings, and the static one lets a check run without a queue.
 */
#include "tavrin/analytics/sdk/impl/validation/ValidatorBase.h"

#include <stdexcept>
#include <string>

#include "tavrin/analytics/sdk/utils/Json.h"
#include "tavrin/analytics/sdk/utils/Text.h"

namespace tavrin::analytics::sdk::impl::validation {

namespace {
bool blank(const std::string& s) { return utils::Text::isBlank(s); }
// Characters, not bytes: a UTF-8 text counts each code point once.
size_t length(const std::string& s) { return utils::Text::length(s); }
}  // namespace

void ValidatorBase::validate(const EventMessage& message) const { validate(message, *_settings); }

void ValidatorBase::validate(const EventMessage& m, const Settings& settings) {
    const std::string maxName = std::to_string(settings.maxEventNameLength());
    const std::string maxKey = std::to_string(settings.maxPayloadKeyLength());
    const std::string maxValue = std::to_string(settings.maxPayloadValueLength());
    if (!m.eventName || blank(*m.eventName)) throw std::invalid_argument("EventName must not be null.");
    if (length(*m.eventName) > size_t(settings.maxEventNameLength()))
        throw std::invalid_argument("Event names must be less than " + maxName + " characters.");
    // Held by address to avoid copying the texts. An absent field passes, and all three share the
    // limit of payload values.
    const std::pair<const char*, const EventMessage::Text*> fields[] = {{"AppId", &m.appId}, {"HostId", &m.hostId}, {"SDK", &m.SDK}};
    for (const auto& [label, value] : fields)
        if (*value && length(**value) > size_t(settings.maxPayloadValueLength()))
            throw std::invalid_argument(std::string("Value for ") + label + " must be less than " + maxValue + " characters.");
    // A message without a payload is valid.
    if (m.payload.isNull()) return;
    if (!m.payload.isMap()) throw std::invalid_argument("Payload must be an object.");
    for (const auto& [key, value] : m.payload.asMap()) {
        if (blank(key)) throw std::invalid_argument("Key must not be null.");
        if (length(key) > size_t(settings.maxPayloadKeyLength()))
            throw std::invalid_argument("Key must be less than " + maxKey + " characters.");
        // A null value has no text to measure, but its key has already been checked.
        if (value.isNull()) continue;
        // Tested before the text form is built, so a value that fails here is never measured.
        if (!utils::Json::carriesOnlyData(value))
            throw std::invalid_argument("Value for " + key + " cannot be sent: it refers to an object.");
        // The limit applies to the text form, whatever the value's type.
        if (length(utils::Json::textForm(value)) > size_t(settings.maxPayloadValueLength()))
            throw std::invalid_argument("Value for " + key + " must be less than " + maxValue + " characters.");
    }
}

}  // namespace tavrin::analytics::sdk::impl::validation

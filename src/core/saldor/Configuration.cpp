/*
 * Holds what the page says about itself and turns its loosely typed dictionary into fields.
 * initializeFrom() reads each key through textOf(), so a missing or empty value changes nothing.
 * The locale takes a longer path: setSupportedLocales() builds a table from language to countries,
 * and resolveLocale() maps the page's wish onto it. The table must therefore be set before the
 * dictionary is applied. Feature flags are not stored but looked up in the event list on each
 * call.
 */
#include "core/saldor/Configuration.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/common/util/StringUtility.h"
#include "platform/log/Log.h"
#include "util/PercentCoding.h"

namespace core::saldor {

using platform::data::Value;

namespace {

// The text of a present, non-empty value.
std::optional<std::string> textOf(const Value& dictionary, std::string_view key) {
    const Value& v = dictionary[key];
    if (v.isNull()) return std::nullopt;
    std::string text = v.isString() ? v.str() : common::util::StringUtility::valueToText(v);
    if (text.empty()) return std::nullopt;
    return text;
}

bool isLetters(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// "ll_CC" or "ll-CC" split into its two parts, or none.
std::optional<std::pair<std::string, std::string>> splitLocale(std::string_view locale) {
    // "en-US" splits at index 2 into "en" and "US". "en", "en-" and "en-US-x" all give none, since
    // both parts must be non-empty letters. Case is kept.
    const size_t sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos) return std::nullopt;
    const std::string_view language = locale.substr(0, sep);
    const std::string_view country = locale.substr(sep + 1);
    if (!isLetters(language) || !isLetters(country)) return std::nullopt;
    return std::make_pair(std::string(language), std::string(country));
}

// Outside text shown in a log line: printable ASCII only, and not too long.
std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7F && c != '"') ? char(c) : '?';
    if (text.size() > 40) out += "...";
    return out;
}

}  // namespace

// Fills the table at once, so resolveLocale() works on a configuration that was never told its
// locales.
Configuration::Configuration() { setSupportedLocales(DEFAULT_SUPPORTED_LOCALES); }

void Configuration::setSupportedLocales(const std::string& locales, const std::string& defaultLocale) {
    _supported.clear();
    std::string compact;
    for (char c : locales)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    auto add = [this](std::string_view entry) {
        auto parts = splitLocale(entry);
        if (!parts) return;
        // Countries keep their listed order and duplicates are dropped; the order matters because
        // resolveLocale() falls back to the first one.
        auto& countries = _supported[parts->first];
        if (std::find(countries.begin(), countries.end(), parts->second) == countries.end())
            countries.push_back(parts->second);
    };
    size_t from = 0;
    // For "en-US,de-DE" (11 characters) from goes 0, 6, 12 and the loop ends. With "<=" an empty
    // text or a trailing comma yields one empty entry, which add() skips.
    while (from <= compact.size()) {
        size_t comma = compact.find(',', from);
        if (comma == std::string::npos) comma = compact.size();
        add(std::string_view(compact).substr(from, comma - from));
        from = comma + 1;
    }
    auto fallback = splitLocale(defaultLocale);
    // A malformed default gives way to en_US, so fallback holds a value below.
    if (!fallback) fallback = splitLocale(DEFAULT_LANGUAGE);
    // Added after the list, so the default is itself supported but does not displace a first
    // country: with list "en-GB" and default "en-US", "en-AU" becomes "en_GB".
    add(defaultLocale);
    _defaultLocale = fallback->first + "_" + fallback->second;
}

std::string Configuration::resolveLocale(const std::string& locale) const {
    const auto parts = splitLocale(locale);
    if (!parts) return _defaultLocale;
    auto it = _supported.find(parts->first);
    if (it == _supported.end() || it->second.empty()) return _defaultLocale;
    const auto& countries = it->second;
    const bool listed = std::find(countries.begin(), countries.end(), parts->second) != countries.end();
    // With the built-in list "es-ES" gives "es_ES", "en-GB" gives "en_US", and "pt-BR" has already
    // returned the default. The comparison is case-sensitive, so "EN-US" gets the default as well.
    return parts->first + "_" + (listed ? parts->second : countries.front());
}

void Configuration::initializeFrom(const Value& dictionary) {
    // A value that is not a map is remembered as null, and no field changes.
    _sourceDictionary = dictionary.isMap() ? dictionary : Value();
    if (!dictionary.isMap()) return;

    if (auto events = textOf(dictionary, KEY_EVENTS)) {
        // Decoded before the split, so an escaped comma separates as well: "sign_in%2Cuser" gives
        // two entries.
        const std::string decoded = util::PercentCoding::unescape(*events);
        _gameEvents.clear();
        size_t from = 0;
        while (true) {
            const size_t comma = decoded.find(',', from);
            // The new list replaces the old one. Empty pieces are kept: "data,,store" gives three
            // entries.
            _gameEvents.push_back(decoded.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    // Any other text, even "True" or "1", switches it off.
    if (auto v = textOf(dictionary, KEY_SHOW_GAME_END)) _isShowGameEnd = *v == "true";
    if (auto v = textOf(dictionary, KEY_PLAY_ID)) _playId = *v;
    if (auto v = textOf(dictionary, KEY_LOCALE)) {
        // The language picks string tables and goes into file paths: only a
        // supported locale is ever taken from the page.
        _language = resolveLocale(*v);
        std::string asGiven = *v;
        // Only the separator's form is evened out, so "en-US" resolved to "en_US" raises no
        // warning while a real substitution does.
        if (const size_t dash = asGiven.find('-'); dash != std::string::npos) asGiven[dash] = '_';
        if (_language != asGiven)
            platform::log::warning("saldor", "page locale \"" + printable(*v) + "\" is not a supported locale; using " + _language);
    }
    if (auto v = textOf(dictionary, KEY_DEVICE_TYPE)) _deviceType = *v;
    if (auto v = textOf(dictionary, KEY_SALDOR_NAME)) _saldorName = *v;
    if (auto v = textOf(dictionary, KEY_USER_ID)) _userId = *v;
    if (auto v = textOf(dictionary, KEY_USER_NAME)) _userName = *v;
    if (auto v = textOf(dictionary, KEY_GAME_NAME)) _gameName = *v;
}

bool Configuration::hasEvent(std::string_view word) const {
    return std::find(_gameEvents.begin(), _gameEvents.end(), word) != _gameEvents.end();
}

std::string Configuration::toString() const {
    auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
    auto opt = [](const std::optional<std::string>& s) { return s ? *s : std::string("(unset)"); };
    std::string events;
    for (const auto& e : _gameEvents) events += (events.empty() ? "" : ",") + e;
    return "Configuration:\n"
           "  saldorWithGameProtocol: " + flag(_saldorWithGameProtocol) + "\n"
           "  saldorWithRegistration: " + flag(saldorWithRegistration()) + "\n"
           "  userIsRegistered: " + flag(userIsRegistered()) + "\n"
           "  isData: " + flag(isData()) + "\n"
           "  isStore: " + flag(isStore()) + "\n"
           "  isShowGameEnd: " + flag(_isShowGameEnd) + "\n"
           "  gameEvents: " + events + "\n"
           "  callbackExpirationTime: " + std::to_string(_callbackExpirationTime) + "\n"
           "  gameSecret: " + (_gameSecret.empty() ? "(not set)" : "(set)") + "\n"
           "  playId: " + _playId + "\n"
           "  language: " + _language + "\n"
           "  deviceType: " + opt(_deviceType) + "\n"
           "  saldorName: " + _saldorName + "\n"
           "  userId: " + _userId + "\n"
           "  userName: " + _userName + "\n"
           "  gameName: " + opt(_gameName);
}

}  // namespace core::saldor

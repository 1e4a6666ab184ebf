#pragma once
#include <map>

#include "core/saldor/IConfiguration.h"

namespace core::saldor {

class Configuration : public IConfiguration {
public:
    static constexpr uint32_t DEFAULT_CALLBACK_EXPIRATION_TIME = 2000;
    static constexpr const char* DEFAULT_LANGUAGE = "en_US";
    static constexpr const char* DEFAULT_SALDOR_NAME = "default_saldor_name";
    // The locales the game ships string tables for, until told otherwise.
    static constexpr const char* DEFAULT_SUPPORTED_LOCALES = "en-US,es-ES,fr-FR,de-DE,it-IT";

    // Page keys.
    static constexpr std::string_view KEY_EVENTS = "events";
    static constexpr std::string_view KEY_SHOW_GAME_END = "show_game_end";
    static constexpr std::string_view KEY_PLAY_ID = "play_id";
    static constexpr std::string_view KEY_LOCALE = "locale";
    static constexpr std::string_view KEY_DEVICE_TYPE = "device_type";
    static constexpr std::string_view KEY_SALDOR_NAME = "saldor_name";
    static constexpr std::string_view KEY_USER_ID = "user_id";
    static constexpr std::string_view KEY_USER_NAME = "user_name";
    static constexpr std::string_view KEY_GAME_NAME = "game_name";

    // Words of gameEvents.
    static constexpr std::string_view EVENT_SIGN_IN = "sign_in";
    static constexpr std::string_view EVENT_USER = "user";
    static constexpr std::string_view EVENT_DATA = "data";
    static constexpr std::string_view EVENT_STORE = "store";

    Configuration();

    // "events" is percent-decoded and split at every ","; "show_game_end" is
    // true exactly for "true"; "locale" is resolved to a supported locale
    // (resolveLocale); the other keys are taken as they stand. Absent or empty
    // values leave their field alone.
    void initializeFrom(const platform::data::Value& dictionary) override;

    uint32_t callbackExpirationTime() const override { return _callbackExpirationTime; }
    void setCallbackExpirationTime(uint32_t ms) override { _callbackExpirationTime = ms; }
    const std::string& playId() const override { return _playId; }
    void setPlayId(const std::string& value) override { _playId = value; }
    const std::vector<std::string>& gameEvents() const override { return _gameEvents; }
    void setGameEvents(const std::vector<std::string>& events) override { _gameEvents = events; }
    const std::string& gameSecret() const override { return _gameSecret; }
    void setGameSecret(const std::string& secret) override { _gameSecret = secret; }
    bool isShowGameEnd() const override { return _isShowGameEnd; }
    void setIsShowGameEnd(bool value) override { _isShowGameEnd = value; }

    bool saldorWithRegistration() const override { return hasEvent(EVENT_SIGN_IN); }
    bool userIsRegistered() const override { return hasEvent(EVENT_USER); }
    bool isStore() const override { return hasEvent(EVENT_STORE); }
    bool isData() const override { return hasEvent(EVENT_DATA); }

    const std::string& language() const override { return _language; }
    void setLanguage(const std::string& value) override { _language = value; }
    const std::optional<std::string>& deviceType() const override { return _deviceType; }
    void setDeviceType(const std::optional<std::string>& value) override { _deviceType = value; }
    const std::string& saldorName() const override { return _saldorName; }
    void setSaldorName(const std::string& value) override { _saldorName = value; }
    const std::string& userId() const override { return _userId; }
    void setUserId(const std::string& value) override { _userId = value; }
    const std::string& userName() const override { return _userName; }
    void setUserName(const std::string& value) override { _userName = value; }
    const std::optional<std::string>& gameName() const override { return _gameName; }
    void setGameName(const std::optional<std::string>& value) override { _gameName = value; }
    bool saldorWithGameProtocol() const override { return _saldorWithGameProtocol; }
    void setSaldorWithGameProtocol(bool value) override { _saldorWithGameProtocol = value; }

    std::string toString() const override;

    // The dictionary last given to initializeFrom (null when that was null).
    const platform::data::Value& sourceDictionary() const { return _sourceDictionary; }
    void setSourceDictionary(const platform::data::Value& value) { _sourceDictionary = value; }

    // The locales a page may choose from ("ll-CC" entries separated by ",";
    // blanks ignored) and the one that stands in for any other. Entries that
    // are not "ll-CC" are skipped.
    void setSupportedLocales(const std::string& locales, const std::string& defaultLocale = "en-US");
    // A page's locale ("ll_CC" or "ll-CC") as a supported one in the form
    // "ll_CC": itself when listed; the language's first listed country when
    // only the language is; else the default locale.
    std::string resolveLocale(const std::string& locale) const;

private:
    bool hasEvent(std::string_view word) const;

    uint32_t _callbackExpirationTime = DEFAULT_CALLBACK_EXPIRATION_TIME;
    std::string _gameSecret;
    std::vector<std::string> _gameEvents;
    bool _isShowGameEnd = true;
    std::string _playId;
    std::string _language = DEFAULT_LANGUAGE;
    std::optional<std::string> _deviceType;
    std::string _saldorName = DEFAULT_SALDOR_NAME;
    std::string _userId;
    std::string _userName;
    std::optional<std::string> _gameName;
    bool _saldorWithGameProtocol = false;
    platform::data::Value _sourceDictionary;

    // Language to its countries, in the order listed.
    std::map<std::string, std::vector<std::string>> _supported;
    std::string _defaultLocale = DEFAULT_LANGUAGE;
};

}  // namespace core::saldor

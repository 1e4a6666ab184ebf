/*
 * Holds one user's profile as read from a platform answer and hands it out through getters. The
 * constructor taking a Value is the one way to fill it, since there are no setters. Texts and
 * dates are optional, so an absent value stays distinct from an empty one, while the plain
 * integers start at 0 and cannot show that difference.
 */
#pragma once
#include "core/networking/entities/Locale.h"

namespace core::networking::entities {

// One platform profile record.
class UserDetails : public BaseEntity {
public:
    UserDetails() = default;
    explicit UserDetails(const platform::data::Value& object);

    int32_t userId() const { return _userId; }
    // The getters return references into the record, so a caller that outlives the record must
    // copy the value.
    const std::optional<std::string>& username() const { return _username; }
    const std::optional<std::string>& login() const { return _login; }
    const std::optional<std::string>& fullName() const { return _fullName; }
    const std::optional<std::string>& firstName() const { return _firstName; }
    const std::optional<std::string>& lastName() const { return _lastName; }
    const std::optional<std::string>& gender() const { return _gender; }
    const std::optional<std::string>& birthday() const { return _birthday; }
    const std::optional<std::string>& email() const { return _email; }
    int32_t subscriptionFlag() const { return _subscriptionFlag; }
    const std::optional<std::string>& city() const { return _city; }
    const std::optional<std::string>& state() const { return _state; }
    const std::optional<std::string>& country() const { return _country; }
    const std::optional<int64_t>& dateEntered() const { return _dateEntered; }
    const std::optional<int64_t>& dateChanged() const { return _dateChanged; }
    // No answer member fills it: always an empty record.
    const Locale& locale() const { return _locale; }
    const std::optional<std::string>& localeKey() const { return _localeKey; }
    int32_t localeId() const { return _localeId; }
    // Whether the user agreed to be written to: the subscription flag.
    bool isSubscribed() const { return _subscriptionFlag != 0; }

    // Resets the two dates and nothing else: ids, texts and the subscription flag keep their
    // values and stay readable afterwards.
    void destroy() override {
        _dateEntered.reset();
        _dateChanged.reset();
    }

private:
    int32_t _userId = 0;
    std::optional<std::string> _username, _login, _fullName, _firstName, _lastName, _gender, _birthday, _email;
    // Zero means not subscribed and every other value means subscribed, so a default record counts
    // as not subscribed.
    int32_t _subscriptionFlag = 0;
    std::optional<std::string> _city, _state, _country;
    std::optional<int64_t> _dateEntered, _dateChanged;
    Locale _locale;
    std::optional<std::string> _localeKey;
    int32_t _localeId = 0;
};

}  // namespace core::networking::entities

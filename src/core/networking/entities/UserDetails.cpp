/*
 * Builds a profile record from one decoded answer object, field by field. A value that is not a
 * map leaves the record at its defaults: ids and flag 0, strings and dates absent. Numbers go
 * through Locale's integer parser, texts and dates through the inherited helpers.
 */
#include "core/networking/entities/UserDetails.h"

namespace core::networking::entities {

UserDetails::UserDetails(const platform::data::Value& o) {
    if (!o.isMap()) return;
    _userId = Locale::parseAsInt(o["UserId"]);
    _username = parseAsString(o["Username"]);
    _login = parseAsString(o["Login"]);
    _fullName = parseAsString(o["FullName"]);
    _firstName = parseAsString(o["FirstName"]);
    _lastName = parseAsString(o["LastName"]);
    _gender = parseAsString(o["Gender"]);
    _birthday = parseAsString(o["Birthday"]);
    _email = parseAsString(o["Email"]);
    _subscriptionFlag = Locale::parseAsInt(o["SubscriptionFlag"]);
    _city = parseAsString(o["City"]);
    _state = parseAsString(o["State"]);
    _country = parseAsString(o["Country"]);
    // Both dates are kept as optional integers, so a record can tell a missing date from a zero
    // one.
    _dateEntered = parseAsUnixData(o["DateEntered"]);
    _dateChanged = parseAsUnixData(o["DateChanged"]);
    _localeKey = parseAsString(o["LocaleKey"]);
    _localeId = Locale::parseAsInt(o["LocaleId"]);
}

}  // namespace core::networking::entities

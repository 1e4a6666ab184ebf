#include "zintaro/game/settings/SavedRecord.h"

#include <cmath>
#include <cstdint>

namespace zintaro::game::settings {
namespace {
bool check(const platform::data::Value& record, const char* member, bool ok, const char* expected,
           std::string* fault) {
    if (!record.has(member) || ok) return true;
    if (fault) *fault = std::string("member \"") + member + "\" is not " + expected;
    return false;
}
}  // namespace

platform::data::Value SavedRecord::number(double value) {
    if (std::isnan(value)) return nullptr;
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15) return int64_t(value);
    return value;
}

bool SavedRecord::optionalBool(const platform::data::Value& record, const char* member, std::string* fault) {
    return check(record, member, record[member].isBool(), "a Boolean", fault);
}

bool SavedRecord::optionalNumber(const platform::data::Value& record, const char* member, std::string* fault) {
    return check(record, member, record[member].isNumber(), "a number", fault);
}

bool SavedRecord::optionalInteger(const platform::data::Value& record, const char* member, std::string* fault) {
    const auto& v = record[member];
    const bool whole = v.isInt() || (v.isNumber() && std::trunc(v.asNumber()) == v.asNumber() &&
                                     std::fabs(v.asNumber()) < 2147483648.0);
    const bool inRange = whole && v.asNumber() >= -2147483648.0 && v.asNumber() < 2147483648.0;
    return check(record, member, inRange, "a whole number", fault);
}

}  // namespace zintaro::game::settings

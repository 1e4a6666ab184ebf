#pragma once
#include <string>

#include "platform/data/Value.h"

namespace zintaro::game::settings {

// Helpers for the JSON record saved under "dataAccessor".
class SavedRecord {
public:
    // A number as the record writes it: whole values as JSON integers,
    // not-a-number as null (JSON has no not-a-number).
    static platform::data::Value number(double value);
    // Member checks: true when the member is absent or has the type; else false
    // with `fault` naming the member.
    static bool optionalBool(const platform::data::Value& record, const char* member, std::string* fault);
    static bool optionalNumber(const platform::data::Value& record, const char* member, std::string* fault);
    static bool optionalInteger(const platform::data::Value& record, const char* member, std::string* fault);
};

}  // namespace zintaro::game::settings

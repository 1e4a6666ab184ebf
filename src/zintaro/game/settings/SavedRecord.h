#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace zintaro::game::settings {

// Helpers for the JSON record saved under "dataAccessor".
class SavedRecord {
public:
    // A number as the record writes it: whole values as JSON integers,
    // not-a-number as null (JSON has no not-a-number).
    static platform::data::Value number(double value);

    // A member that did not load as stored: its path in the record
    // ("pd.numCurrency") and what became of it.
    struct Fault {
        std::string member;
        std::string problem;
    };
    using Faults = std::vector<Fault>;

    // Reads the members of one object of the record one by one. An absent
    // member reads as nothing and is no fault. A member of the wrong type reads
    // as nothing too (its owner keeps the value it has, its default at start-up)
    // and is listed as a fault, with `keeps` (the value it keeps, as text); a
    // number outside its range is clamped to it and listed. Without a fault
    // list, faults are dropped.
    class Reader {
    public:
        Reader(const platform::data::Value& object, std::string path, Faults* faults);

        // True when the object is a JSON object; otherwise every member reads
        // as nothing and the object itself is listed.
        bool isObject() const { return _object.isMap(); }

        std::optional<bool> flag(const char* member, const std::string& keeps);
        // Any JSON number, clamped to [min, max].
        std::optional<double> number(const char* member, double min, double max, const std::string& keeps);
        // A whole number (a real without a fraction, 12690.0, counts), clamped
        // to [min, max]: never wrapped.
        std::optional<int64_t> count(const char* member, int64_t min, int64_t max, const std::string& keeps);
        // A list of exactly `n` numbers, each clamped to [min, max].
        std::optional<std::vector<double>> numbers(const char* member, size_t n, double min, double max,
                                                   const std::string& keeps);
        // A list of texts; an entry that is no text is left out and listed.
        std::optional<std::vector<std::string>> texts(const char* member, const std::string& keeps);

    private:
        const platform::data::Value* find(const char* member) const;
        void wrongType(const char* member, const platform::data::Value& v, const char* expected,
                       const std::string& keeps);
        void clamped(const char* member, const platform::data::Value& v, const std::string& to);

        const platform::data::Value& _object;
        std::string _path;
        Faults* _faults;
    };
};

}  // namespace zintaro::game::settings

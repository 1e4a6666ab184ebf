/*
 * Reads members of a saved record with checks on type and range, and turns doubles into values fit
 * for saving. Each read finds its member, tests the type, clamps the range and returns the result,
 * or nothing when the caller should keep what it has. An absent member is passed over silently,
 * while a wrong type or a clamped value adds a fault naming the path. Reading goes on after a
 * fault, so one bad member does not cost the others.
 */
#include "zintaro/game/settings/SavedRecord.h"

#include <algorithm>
#include <cmath>

namespace zintaro::game::settings {
namespace {
using platform::data::Value;

// Limits the quoted value only: a text of 50 bytes is shown as its first 40 followed by three
// dots.
constexpr size_t MAX_SHOWN = 40;

// The stored value as a log line shows it: its JSON text, shortened.
std::string shown(const Value& v) {
    std::string text = v.dump();
    if (text.size() > MAX_SHOWN) text = text.substr(0, MAX_SHOWN) + "...";
    return text;
}

std::string numberText(double v) {
    // Whole values below 9.0e15 are exact in a double and fit in 64 bits, so they convert without
    // loss and print without a fraction.
    if (std::trunc(v) == v && std::fabs(v) < 9.0e15) return std::to_string(int64_t(v));
    return Value(v).dump();
}
}  // namespace

Value SavedRecord::number(double value) {
    // JSON has no NaN, so it is saved as null, which the number reader later reports as a wrong
    // type.
    if (std::isnan(value)) return nullptr;
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15) return int64_t(value);
    return value;
}

SavedRecord::Reader::Reader(const Value& object, std::string path, Faults* faults)
    : _object(object), _path(std::move(path)), _faults(faults) {
    // One fault stands for the whole object; find then returns null for every member, so no
    // further faults follow.
    if (!_object.isMap() && _faults)
        _faults->push_back({_path, "is not an object (" + shown(_object) + "): every member of it keeps its value"});
}

const Value* SavedRecord::Reader::find(const char* member) const {
    if (!_object.isMap()) return nullptr;
    return _object.asMap().find(member);
}

void SavedRecord::Reader::wrongType(const char* member, const Value& v, const char* expected,
                                    const std::string& keeps) {
    if (_faults) _faults->push_back({_path + "." + member, "is not " + std::string(expected) + " (" + shown(v) + "): it keeps " + keeps});
}

void SavedRecord::Reader::clamped(const char* member, const Value& v, const std::string& to) {
    if (_faults) _faults->push_back({_path + "." + member, "is out of range (" + shown(v) + "): clamped to " + to});
}

std::optional<bool> SavedRecord::Reader::flag(const char* member, const std::string& keeps) {
    const Value* v = find(member);
    if (!v) return std::nullopt;
    if (!v->isBool()) {
        wrongType(member, *v, "a Boolean", keeps);
        return std::nullopt;
    }
    return v->isTrue();
}

std::optional<double> SavedRecord::Reader::number(const char* member, double min, double max,
                                                  const std::string& keeps) {
    const Value* v = find(member);
    if (!v) return std::nullopt;
    // NaN has to be refused here, because its comparisons are all false and std::clamp would let
    // it through.
    if (!v->isNumber() || !std::isfinite(v->asNumber())) {
        wrongType(member, *v, "a number", keeps);
        return std::nullopt;
    }
    const double n = v->asNumber();
    const double c = std::clamp(n, min, max);
    if (c != n) clamped(member, *v, numberText(c));
    return c;
}

std::optional<int64_t> SavedRecord::Reader::count(const char* member, int64_t min, int64_t max,
                                                  const std::string& keeps) {
    const Value* v = find(member);
    if (!v) return std::nullopt;
    // Integers are clamped as integers, since a double cannot hold every 64-bit value exactly.
    if (v->isInt()) {
        const int64_t n = v->asInt();
        const int64_t c = std::clamp(n, min, max);
        if (c != n) clamped(member, *v, std::to_string(c));
        return c;
    }
    const double n = v->asNumber();
    // A real without a fraction is accepted: 3.0 gives 3, while 2.5 is a wrong type and is not
    // rounded.
    if (!v->isNumber() || !std::isfinite(n) || std::trunc(n) != n) {
        wrongType(member, *v, "a whole number", keeps);
        return std::nullopt;
    }
    // Compared as reals first, so that a number past 64 bits is never converted.
    if (n < double(min) || n > double(max)) {
        const int64_t c = n < double(min) ? min : max;
        clamped(member, *v, std::to_string(c));
        return c;
    }
    return int64_t(n);
}

std::optional<std::vector<double>> SavedRecord::Reader::numbers(const char* member, size_t n, double min,
                                                                double max, const std::string& keeps) {
    const Value* v = find(member);
    if (!v) return std::nullopt;
    const auto isFiniteNumber = [](const Value& e) { return e.isNumber() && std::isfinite(e.asNumber()); };
    // The list is taken whole or not at all: a wrong length or a single bad entry rejects it, so
    // the caller can index n entries without checking.
    if (!v->isList() || v->size() != n || !std::all_of(v->asList().begin(), v->asList().end(), isFiniteNumber)) {
        const std::string expected = "a list of " + std::to_string(n) + " numbers";
        wrongType(member, *v, expected.c_str(), keeps);
        return std::nullopt;
    }
    std::vector<double> out;
    bool anyClamped = false;
    for (const Value& e : v->asList()) {
        const double c = std::clamp(e.asNumber(), min, max);
        anyClamped = anyClamped || c != e.asNumber();
        out.push_back(c);
    }
    // Clamping several entries adds one fault, which shows the complete resulting list.
    if (anyClamped) {
        std::string to = "[";
        for (size_t i = 0; i < out.size(); ++i) to += (i ? "," : "") + numberText(out[i]);
        clamped(member, *v, to + "]");
    }
    return out;
}

std::optional<std::vector<std::string>> SavedRecord::Reader::texts(const char* member, const std::string& keeps) {
    const Value* v = find(member);
    if (!v) return std::nullopt;
    if (!v->isList()) {
        wrongType(member, *v, "a list of texts", keeps);
        return std::nullopt;
    }
    std::vector<std::string> out;
    size_t dropped = 0;
    // Unlike numbers(), this keeps the good entries: "a", 5, "b" gives "a" and "b" with one fault
    // counting the dropped entry. A list without any texts gives an empty result, not an absent
    // one.
    for (const Value& e : v->asList()) {
        if (e.isString())
            out.push_back(e.str());
        else
            ++dropped;
    }
    if (dropped && _faults)
        _faults->push_back({_path + "." + member, std::to_string(dropped) + " entries are not texts: they are left out"});
    return out;
}

}  // namespace zintaro::game::settings

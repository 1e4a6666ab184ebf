/*
 * Picks the variant of a group to play next. The constructor orders the list by policy and next
 * walks it round and round, except under RANDOM, where each pick is an independent draw.
 */
#include "core/sounds/soundManager/Queue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/sounds/soundManager/utils/Utils.h"

namespace core::sounds::soundManager {

using utils::Utils;

namespace {
// A leading number is enough: "12b" counts as 12. NaN marks a name without one.
double numericValue(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? std::nan("") : v;
}
}  // namespace

Queue::Queue(std::string groupId, std::vector<std::string> variants, std::string policy)
    : _groupId(std::move(groupId)), _list(std::move(variants)), _policy(std::move(policy)) {
    if (_policy == PlayBehavior::RANDOM || _policy == PlayBehavior::SHUFFLE) {
        _list = Utils::shuffleArray(_list);
    } else if (_policy == PlayBehavior::SEQUENCE) {
        // Ascending by numeric value; names that are no number go last, by text.
        std::stable_sort(_list.begin(), _list.end(), [](const std::string& a, const std::string& b) {
            const double x = numericValue(a), y = numericValue(b);
            const bool nx = std::isnan(x), ny = std::isnan(y);
            // "10", "b", "2", "a" come out as "2", "10", "a", "b".
            if (nx || ny) return nx == ny ? a < b : ny;
            return x < y;
        });
    }
}

std::string Queue::next() {
    if (_list.empty()) return {};
    if (_policy == PlayBehavior::RANDOM) {
        size_t i = size_t(Utils::random() * double(_list.size()));
        // Keeps the index inside the list should the draw come out as 1.
        if (i >= _list.size()) i = _list.size() - 1;
        _last = _list[i];
    } else {
        // The end of a pass is noticed on the following call, so SHUFFLE plays each entry once
        // before the list is mixed again. The last pick of one pass can also be the first of the
        // next.
        if (_counter >= _list.size()) {
            _counter = 0;
            if (_policy == PlayBehavior::SHUFFLE) _list = Utils::shuffleArray(_list);
        }
        _last = _list[_counter++];
    }
    return _groupId + "#" + _last;
}

}  // namespace core::sounds::soundManager

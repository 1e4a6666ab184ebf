/*
 * Holds calls back until a flush finds a tracker set, then passes them straight on; a flush
 * without one changes nothing and recording goes on.
 */
#include "tavrin/analytics/ga/web/TrackerCache.h"

namespace tavrin::analytics::ga::web {

std::vector<std::string> TrackerCache::calls() const {
    std::vector<std::string> names;
    for (const auto& c : _calls) names.push_back(c.first);
    return names;
}

void TrackerCache::flush() {
    if (!_tracker) return;
    _flushed = true;
    std::vector<std::pair<std::string, std::function<void(IGATracker&)>>> calls;
    // Swapped out first, so a call routed during the replay can't disturb this loop.
    calls.swap(_calls);
    for (auto& c : calls) c.second(*_tracker);
}

void TrackerCache::route(const char* name, std::function<void(IGATracker&)> call) {
    if (_flushed && _tracker) call(*_tracker);
    else _calls.emplace_back(name, std::move(call));
}

}  // namespace tavrin::analytics::ga::web

#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tavrin/analytics/ga/web/RoutingTracker.h"

namespace tavrin::analytics::ga::web {

// Stands in for the tracker until it exists: every call that changes or
// sends something is recorded, in order (its name in calls()), and played on
// the tracker by flush(); questions meanwhile get the defaults. Once
// flushed, every later call goes straight to the tracker.
class TrackerCache : public RoutingTracker {
public:
    // Where the recorded calls go (not owned).
    void setTracker(IGATracker* tracker) { _tracker = tracker; }
    bool hasCalls() const { return !_calls.empty(); }
    std::vector<std::string> calls() const;
    // Plays the recorded calls on the tracker and forgets them.
    void flush();

protected:
    void route(const char* name, std::function<void(IGATracker&)> call) override;
    IGATracker* answering() const override { return _flushed ? _tracker : nullptr; }

private:
    IGATracker* _tracker = nullptr;
    bool _flushed = false;
    std::vector<std::pair<std::string, std::function<void(IGATracker&)>>> _calls;
};

}  // namespace tavrin::analytics::ga::web

/*
 * Passes each log line that reaches the minimum level to the observers and then to the sink, or to
 * stderr when no sink is set. The sink, the observer list and the level are process-wide statics
 * built on first use, so other static initializers can log too. Capture borrows the sink for its
 * lifetime and then puts the previous one back.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform::log {
namespace {
Sink& sink() {
    static Sink s;
    return s;
}
std::vector<std::pair<ObserverToken, Sink>>& observers() {
    static std::vector<std::pair<ObserverToken, Sink>> o;
    return o;
}
Level& minimum() {
    static Level l = Level::Debug;
    return l;
}
}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void write(Level level, std::string_view channel, std::string_view text) {
    // Relies on Level being declared in rising severity: a minimum of Warning drops Debug and
    // Info.
    if (level < minimum()) return;
    if (!observers().empty()) {
        const Entry entry{level, std::string(channel), std::string(text)};
        // A copy: an observer may add or remove observers.
        const auto list = observers();
        for (const auto& [token, observer] : list) {
            const auto& now = observers();
            // Checked against the live list, so an observer removed by an earlier one is not
            // called for this line.
            const bool still = std::any_of(now.begin(), now.end(), [t = token](const auto& o) { return o.first == t; });
            if (still) observer(entry);
        }
    }
    if (sink()) {
        sink()(Entry{level, std::string(channel), std::string(text)});
        return;
    }
    // The views need not end in a NUL, so their lengths are passed.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), int(channel.size()), channel.data(),
                 int(text.size()), text.data());
}

Sink setSink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

ObserverToken addObserver(Sink observer) {
    static ObserverToken next = 0;
    observers().emplace_back(++next, std::move(observer));
    return next;
}

void removeObserver(ObserverToken token) {
    auto& list = observers();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == token) {
            list.erase(it);
            return;
        }
}

void setMinimumLevel(Level level) { minimum() = level; }

// Nested captures must end in reverse order, or a sink that points to a dead capture is put back.
Capture::Capture() {
    _previous = setSink([this](const Entry& e) { _entries.push_back(e); });
}

Capture::~Capture() { setSink(std::move(_previous)); }

bool Capture::contains(std::string_view needle) const { return count(needle) > 0; }

size_t Capture::count(std::string_view needle) const {
    // Counts entries, not occurrences; an empty needle matches every entry.
    size_t n = 0;
    for (const auto& e : _entries)
        if (e.text.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace platform::log

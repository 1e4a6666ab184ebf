#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { Debug, Info, Warning, Error };

struct Entry {
    Level level;
    std::string channel;  // short area name: "store", "net", "game", ...
    std::string text;
};

using Sink = std::function<void(const Entry&)>;

// One process-wide log. Lines go to stderr unless a sink is installed.
void write(Level level, std::string_view channel, std::string_view text);
inline void debug(std::string_view ch, std::string_view t) { write(Level::Debug, ch, t); }
inline void info(std::string_view ch, std::string_view t) { write(Level::Info, ch, t); }
inline void warning(std::string_view ch, std::string_view t) { write(Level::Warning, ch, t); }
inline void error(std::string_view ch, std::string_view t) { write(Level::Error, ch, t); }

// Replaces the sink; returns the previous one. An empty sink restores stderr.
Sink setSink(Sink sink);
// Observers see every line that is not dropped, whatever the sink; they are
// called in the order they were added. Returns a token for removal.
using ObserverToken = uint64_t;
ObserverToken addObserver(Sink observer);
void removeObserver(ObserverToken token);

// Lines below this level are dropped (default: Debug, i.e. nothing dropped).
void setMinimumLevel(Level level);
const char* levelName(Level level);

// Collects every line written while it lives (tests read them back).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<Entry>& entries() const { return _entries; }
    bool contains(std::string_view needle) const;
    size_t count(std::string_view needle) const;
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    Sink _previous;
};

}  // namespace platform::log

/*
 * Keeps one process-wide event stream and start time in a function-local static, so every open,
 * emit and close works on the same pair. Each emitted record is stamped relative to the last
 * successful open.
 */
#include "platform/runtime/PlayEvents.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/runtime/Clock.h"

namespace platform::runtime {

namespace {
struct State {
    std::FILE* file = nullptr;
    int64_t startMs = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

bool PlayEvents::open(const std::string& path, std::string* error) {
    // Drops any earlier stream first, so reopening leaks nothing and a failed fopen leaves events
    // off.
    close();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        if (error) *error = "cannot write the events file " + path + ": " + std::strerror(errno);
        return false;
    }
    state().file = f;
    state().startMs = clock().nowMs();
    return true;
}

void PlayEvents::close() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

bool PlayEvents::isOpen() { return state().file != nullptr; }

void PlayEvents::emit(std::string_view type, const data::Dict& fields) {
    std::FILE* f = state().file;
    if (!f) return;
    nlohmann::ordered_json line;
    line["t"] = clock().nowMs() - state().startMs;
    line["type"] = std::string(type);
    for (const auto& [key, value] : fields) {
        // A field may not replace the stamp or the type, for example one that is itself called
        // "type".
        if (key == "t" || key == "type") continue;
        line[key] = value.toJson();
    }
    const std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
}

}  // namespace platform::runtime

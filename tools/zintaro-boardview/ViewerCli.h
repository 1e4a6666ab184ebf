#pragma once
// What the board viewer and the HUD viewer share on their command lines: whole
// numbers, "A<sep>B" pairs, the package folder, and playing the taps.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Folders.h"
#include "BoardViewer.h"

namespace boardview::cli {

inline bool whole(const std::string& text, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// "A<sep>B" with two whole numbers >= 0.
inline bool pair(const std::string& text, char sep, long long& a, long long& b) {
    const auto at = text.find(sep);
    return at != std::string::npos && whole(text.substr(0, at), a) && whole(text.substr(at + 1), b) && a >= 0 && b >= 0;
}

// `given`, else the first package/ with assets beside the executable or one or two folders up.
inline std::string findPackage(const std::string& given) {
    namespace fs = std::filesystem;
    if (!given.empty()) return given;
    fs::path exe = platform::runtime::Folders::executableFolder();
    for (fs::path p : {exe / "package", exe / ".." / "package", exe / ".." / ".." / "package"})
        if (fs::is_directory(p / "assets")) return fs::weakly_canonical(p).string();
    return "package";
}

// Plays each tap to rest; the last one only `afterMs` milliseconds when that is >= 0.
// A cell without a tile is reported on stderr under `tool`'s name.
inline void playTaps(BoardViewer& viewer, const std::vector<std::pair<int, int>>& taps, long long afterMs,
                     const char* tool) {
    for (size_t i = 0; i < taps.size(); ++i) {
        const auto [c, r] = taps[i];
        if (!viewer.tap(c, r)) std::fprintf(stderr, "%s: no tile at %d,%d to tap\n", tool, c, r);
        const bool last = i + 1 == taps.size();
        if (last && afterMs >= 0) {
            const double until = viewer.nowMs() + double(afterMs);
            while (viewer.nowMs() + BoardViewer::FRAME_MS / 2 < until) viewer.frame();
        } else {
            viewer.settle();
        }
    }
}

}  // namespace boardview::cli

#pragma once
// What the board viewer and the HUD viewer share on their command lines: whole
// numbers, "A<sep>B" pairs, the hidden window they draw in, and playing the taps.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/GLWindow.h"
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

// A hidden window of that size without vsync, its GL context current; null
// when there is none, reported on stderr under `tool`'s name.
inline std::unique_ptr<platform::runtime::GLWindow> openWindow(int width, int height, const char* tool) {
    platform::runtime::GLWindow::Config config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    auto window = platform::runtime::GLWindow::open(config, &error);
    if (!window) std::fprintf(stderr, "%s: no GL context: %s\n", tool, error.c_str());
    return window;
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

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/LaunchParameters.h"

namespace platform::runtime {

// Everything the command line can say. Empty paths mean "the default".
struct LaunchOptions {
    static constexpr int DEFAULT_WIDTH = 480;
    static constexpr int DEFAULT_HEIGHT = 740;

    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    bool headless = false;      // no GL, no window, no audio device
    int64_t frames = 0;         // quit after this many frames; 0: run until quit
    std::string screenshot;     // PNG of the last frame
    std::string screenshotDir;  // folder for the last frame (frame-<N>.png) and script shots
    std::string script;         // timed touches and keys
    std::string packageDir;     // default: package/ beside the executable
    std::string dataDir;        // default: $XDG_DATA_HOME/zintaro
    std::string settingsFile;   // overrides keys of the package's settings.json
    std::string events;         // play-automation events, one JSON object per line
    int level = -1;             // a level (index from 0) to open at once; -1: none
    std::optional<uint64_t> seed;  // the rules' random seed for that level
    int antiAliasing = 0;       // multisample samples the window asks for (set by the game)
    LaunchParameters parameters;
    bool help = false;
};

}  // namespace platform::runtime

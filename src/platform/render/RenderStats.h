#pragma once
#include <cstdint>

namespace platform::render {

// What a context has done since its counters were last reset.
struct RenderStats {
    int64_t drawCalls = 0;
    int64_t quads = 0;
    int64_t triangles = 0;
    int64_t textureUploads = 0;
};

}  // namespace platform::render

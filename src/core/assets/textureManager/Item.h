#pragma once
#include <cstdint>

namespace core::assets::textureManager {

// What the manager keeps about one registered texture or atlas.
struct Item {
    static constexpr int64_t SIZE_TEXTURE_ATF = 1;
    static constexpr int64_t SIZE_TEXTURE_NOT_ATF = 6;

    int32_t useTexture = 0;
    int priority = 1;
    bool atf = false;
    int64_t size = 0;
    // Not evicted until a user releases it: the atlases that the loaders bring
    // in may be on screen through region lookups, which count no use.
    bool pinned = false;
};

}  // namespace core::assets::textureManager

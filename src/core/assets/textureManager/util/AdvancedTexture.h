#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/Texture.h"

namespace core::assets::textureManager::util {

// Factories of GPU textures: from bitmap data, from container (ATF) bytes,
// from a colour, and empty. While lost contexts are handled every texture gets
// a restore action that brings its pixels back; otherwise the source data is
// released at once.
class AdvancedTexture {
public:
    static constexpr const char* DEFAULT_FORMAT = "bgra";
    static constexpr const char* BASELINE_CONSTRAINED = "baselineConstrained";

    using AsyncDone = std::function<void(std::shared_ptr<platform::texture::Texture>)>;

    static std::shared_ptr<platform::texture::Texture> fromBitmapData(
        const std::shared_ptr<platform::texture::BitmapData>& data, bool generateMipMaps = true,
        bool optimizeForRenderToTexture = false, float scale = 1, const std::string& format = DEFAULT_FORMAT);
    // Throws std::invalid_argument when the bytes are no valid container, and
    // the missing-context error without a GPU context. With `async` the
    // completion comes on a later turn.
    static std::shared_ptr<platform::texture::Texture> fromAtfData(const std::shared_ptr<std::vector<uint8_t>>& bytes,
                                                                   float scale = 1, bool useMipMaps = true,
                                                                   AsyncDone async = nullptr);
    static std::shared_ptr<platform::texture::Texture> fromColor(float width, float height, uint32_t color = 0xFFFFFFFF,
                                                                 bool optimizeForRenderToTexture = false,
                                                                 float scale = -1,
                                                                 const std::string& format = DEFAULT_FORMAT);
    static std::shared_ptr<platform::texture::Texture> empty(float width, float height, bool premultipliedAlpha = true,
                                                             bool mipMapping = true,
                                                             bool optimizeForRenderToTexture = false, float scale = -1,
                                                             const std::string& format = DEFAULT_FORMAT);

    // What the scene is set up with.
    static bool handleLostContext();
    static void setHandleLostContext(bool on);
    static float contentScaleFactor();
    static void setContentScaleFactor(float scale);
};

}  // namespace core::assets::textureManager::util

/*
 * Creates GPU textures and decides how their pixels survive a lost context. fromBitmapData() and
 * fromColor() both build on empty(), which picks the native size, and then fill the root texture;
 * fromAtfData() takes its size and format from the parsed container. The shared settings are read
 * on each creation, so changing them leaves existing textures as they are.
 */
#include "core/assets/textureManager/util/AdvancedTexture.h"

#include <cmath>

#include "platform/render/CurrentContext.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/SubTexture.h"

namespace core::assets::textureManager::util {

using platform::texture::BitmapData;
using platform::texture::ConcreteTexture;
using platform::texture::Texture;

namespace {
struct Settings {
    bool handleLostContext = true;
    float contentScaleFactor = 1;
};
// The local static is built on first use, so the settings can also be read during static
// initialisation.
Settings& settings() {
    static Settings s;
    return s;
}
}  // namespace

bool AdvancedTexture::handleLostContext() { return settings().handleLostContext; }
void AdvancedTexture::setHandleLostContext(bool on) { settings().handleLostContext = on; }
float AdvancedTexture::contentScaleFactor() { return settings().contentScaleFactor; }
void AdvancedTexture::setContentScaleFactor(float s) { settings().contentScaleFactor = s; }

std::shared_ptr<Texture> AdvancedTexture::empty(float width, float height, bool premultipliedAlpha, bool mipMapping,
                                                bool optimizeForRenderToTexture, float scale,
                                                const std::string& format) {
    // A scale of zero or less means the current content scale factor.
    if (scale <= 0) scale = contentScaleFactor();
    auto& context = platform::render::requireContext();
    // Sizes are given in points and cut down to whole pixels, but never below one, so a tiny or
    // zero size still gives a valid texture.
    int pixelWidth = std::max(1, int(width * scale));
    int pixelHeight = std::max(1, int(height * scale));
    int potWidth = ConcreteTexture::nextPowerOfTwo(pixelWidth);
    int potHeight = ConcreteTexture::nextPowerOfTwo(pixelHeight);
    bool isPot = pixelWidth == potWidth && pixelHeight == potHeight;
    // A rectangle texture keeps its exact size, but it is used only without mipmaps, outside the
    // constrained profile, with context support and for an uncompressed format. For example, 100
    // by 60 at scale 2 needs 200 by 120 pixels: as a rectangle it stays so, otherwise it grows to
    // 256 by 128.
    bool rectangle = !isPot && !mipMapping && context.profile() != BASELINE_CONSTRAINED &&
                     context.supportsRectangleTextures() && format.find("compressed") == std::string::npos;
    int nativeWidth = (isPot || !rectangle) ? potWidth : pixelWidth;
    int nativeHeight = (isPot || !rectangle) ? potHeight : pixelHeight;

    ConcreteTexture::Options options;
    options.format = format;
    options.mipMapping = mipMapping;
    options.premultipliedAlpha = premultipliedAlpha;
    options.optimizeForRenderToTexture = optimizeForRenderToTexture;
    options.scale = scale;
    auto base = std::make_shared<ConcreteTexture>(nativeWidth, nativeHeight, options);
    if (handleLostContext()) base->setRestoreAction([](ConcreteTexture& t) { t.clear(0); });
    if (isPot || rectangle) return base;
    // The root was enlarged to powers of two, so callers get a view of the requested region, in
    // points, instead of the padded root.
    return std::make_shared<platform::texture::SubTexture>(base, platform::scene::Rectangle{0, 0, width, height}, true);
}

std::shared_ptr<Texture> AdvancedTexture::fromBitmapData(const std::shared_ptr<BitmapData>& data, bool generateMipMaps,
                                                         bool optimizeForRenderToTexture, float scale,
                                                         const std::string& format) {
    if (!data || data->empty()) throw std::invalid_argument("no bitmap data to make a texture from");
    // Replaced before empty() is called, which would otherwise put the content scale factor in
    // place of a non-positive scale.
    if (scale <= 0) scale = 1;
    // empty() multiplies by the scale again: a bitmap 256 pixels wide at scale 2 is requested as
    // 128 points and becomes 256 pixels.
    auto texture = empty(data->width() / scale, data->height() / scale, true, generateMipMaps,
                         optimizeForRenderToTexture, scale, format);
    texture->root()->uploadBitmapData(*data);
    if (handleLostContext()) {
        // The bitmap is shared with the restore action, not copied, so later changes to it would
        // show up after a restore.
        std::shared_ptr<BitmapData> kept = data;
        texture->root()->setRestoreAction([kept](ConcreteTexture& t) { t.uploadBitmapData(*kept); });
    } else {
        data->dispose();
    }
    return texture;
}

std::shared_ptr<Texture> AdvancedTexture::fromAtfData(const std::shared_ptr<std::vector<uint8_t>>& bytes, float scale,
                                                      bool useMipMaps, AsyncDone async) {
    // Comes first so that a missing context is reported before any problem with the bytes.
    platform::render::requireContext();
    if (!bytes) throw std::invalid_argument("no texture container data");
    std::string error;
    auto atf = platform::texture::AtfData::parse(*bytes, &error);
    if (!atf) throw std::invalid_argument(error);
    ConcreteTexture::Options options;
    options.format = atf->format();
    // Mipmaps need the caller's wish, more than one stored level and two power-of-two sides; a 256
    // by 200 container goes without them whatever its level count.
    options.mipMapping = useMipMaps && atf->mipLevels() > 1 && ConcreteTexture::isPowerOfTwo(atf->width()) &&
                         ConcreteTexture::isPowerOfTwo(atf->height());
    options.premultipliedAlpha = false;
    options.scale = scale <= 0 ? 1 : scale;
    auto texture = std::make_shared<ConcreteTexture>(atf->width(), atf->height(), options);
    if (async) {
        // The callback gets its owning pointer from the texture it is handed, so it need not
        // capture the texture and keep it alive.
        texture->uploadAtfData(*bytes, [async](ConcreteTexture& t) {
            async(std::static_pointer_cast<Texture>(t.shared_from_this()));
        });
    } else {
        texture->uploadAtfData(*bytes);
    }
    if (handleLostContext()) {
        std::shared_ptr<std::vector<uint8_t>> kept = bytes;
        texture->setRestoreAction([kept](ConcreteTexture& t) { t.uploadAtfData(*kept); });
    } else {
        // This empties the caller's own vector, so whoever shares the pointer sees no bytes
        // afterwards.
        bytes->clear();
        bytes->shrink_to_fit();
    }
    return texture;
}

std::shared_ptr<Texture> AdvancedTexture::fromColor(float width, float height, uint32_t color,
                                                    bool optimizeForRenderToTexture, float scale,
                                                    const std::string& format) {
    auto texture = empty(width, height, true, false, optimizeForRenderToTexture, scale, format);
    texture->root()->clear(color);
    // Set after empty() has installed its own action, so a restore brings back this colour and not
    // a clear to 0.
    if (handleLostContext()) texture->root()->setRestoreAction([color](ConcreteTexture& t) { t.clear(color); });
    return texture;
}

}  // namespace core::assets::textureManager::util

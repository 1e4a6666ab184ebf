#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/IGpuContext.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/Outline.h"
#include "platform/texture/Texture.h"

namespace platform::texture {

// A base texture: owns one GPU texture of the current context and knows its
// format, native size in pixels, mip mapping, premultiplied alpha, scale and
// restore action (run after a new GPU context was created). Every live base
// texture is re-created when the context comes back.
class ConcreteTexture : public Texture {
public:
    using RestoreAction = std::function<void(ConcreteTexture&)>;

    struct Options {
        std::string format = "bgra";
        bool mipMapping = false;
        bool premultipliedAlpha = true;
        bool optimizeForRenderToTexture = false;
        float scale = 1;
        bool repeat = false;
    };

    // Makes the GPU texture at once; throws render::MissingContextError without
    // a context. Native sizes that are no powers of two are kept as they are
    // (GL ES 2 allows them without mip maps); with mip maps they must be powers of two.
    ConcreteTexture(int nativeWidth, int nativeHeight, Options options);
    ~ConcreteTexture() override;

    // Convenience makers. Bitmap textures are premultiplied; container (ATF)
    // textures are not. A size that GL ES 2 cannot hold as it is (mip maps on a
    // size that is no power of two) gets the next powers of two, and the result
    // is then a region of the requested size. None keeps its source: the GPU
    // holds the only copy of the pixels, and after a lost context `restore`
    // brings them back (from the file they came from, say); without one the
    // texture comes back cleared.
    static std::shared_ptr<Texture> fromBitmapData(const BitmapData& data, bool mipMapping = false, float scale = 1,
                                                   RestoreAction restore = nullptr);
    // Throws std::invalid_argument with the container's fault.
    static std::shared_ptr<ConcreteTexture> fromAtfData(const std::vector<uint8_t>& bytes, float scale = 1,
                                                        bool useMipMaps = true, RestoreAction restore = nullptr);
    static std::shared_ptr<Texture> fromColor(float width, float height, uint32_t argb, float scale = 1);
    static bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
    static int nextPowerOfTwo(int n);

    float width() const override { return float(_nativeWidth) / _options.scale; }
    float height() const override { return float(_nativeHeight) / _options.scale; }
    float scale() const override { return _options.scale; }
    ConcreteTexture* root() const override { return const_cast<ConcreteTexture*>(this); }
    void adjustTexCoords(float&, float&) const override {}
    // Frees the GPU texture; the texture stays empty and is not restored.
    void dispose() override;
    bool isDisposed() const { return _disposed; }

    int nativeWidthPx() const { return _nativeWidth; }
    int nativeHeightPx() const { return _nativeHeight; }
    const std::string& format() const { return _options.format; }
    bool isCompressedFormat() const { return _options.format.find("compressed") != std::string::npos; }
    bool mipMapping() const { return _options.mipMapping; }
    bool premultipliedAlpha() const { return _options.premultipliedAlpha; }
    bool optimizeForRenderToTexture() const { return _options.optimizeForRenderToTexture; }
    bool repeat() const { return _options.repeat; }
    // The GPU texture, or 0 when disposed or not valid in the current context.
    render::GpuId gpuId() const;

    // Uploads pixels (placed at the top left of the native size); with mip
    // mapping the lower levels are computed.
    void uploadBitmapData(const BitmapData& data);
    // Uploads a container's levels; its size must match the native size.
    // Throws std::invalid_argument with the container's fault. With `onDone`
    // the call returns at once and `onDone` runs on a later turn of the main loop.
    void uploadAtfData(const std::vector<uint8_t>& bytes, std::function<void(ConcreteTexture&)> onDone = nullptr);
    // Fills the texture with one 32-bit ARGB colour.
    void clear(uint32_t argb = 0);

    // Which texels show anything, as last uploaded from pixels in memory; empty
    // for containers, mip-mapped textures and before the first upload.
    const InkMask& ink() const { return _ink; }
    // Changes with every upload (outlines worked out from the ink before are stale).
    uint64_t inkVersion() const { return _inkVersion; }

    void setRestoreAction(RestoreAction action) { _restore = std::move(action); }
    const RestoreAction& restoreAction() const { return _restore; }

    // After a new context exists: makes a new GPU texture for every live base
    // texture, then runs each one's restore action.
    static void restoreAll();
    static size_t liveCount();

private:
    void createGpuObject();
    void uploadLevels(const std::vector<const uint8_t*>& levels, const std::vector<std::pair<int, int>>& sizes);

    int _nativeWidth;
    int _nativeHeight;
    Options _options;
    render::GpuId _gpu = 0;
    uint64_t _generation = 0;
    bool _disposed = false;
    RestoreAction _restore;
    InkMask _ink;
    uint64_t _inkVersion = 1;
};

}  // namespace platform::texture

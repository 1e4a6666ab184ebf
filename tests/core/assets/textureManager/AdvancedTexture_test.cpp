/*
 * Checks how AdvancedTexture chooses and fills GPU textures, using a headless context whose
 * profile and rectangle support the tests can change. ContextScope installs that context as the
 * current one and puts the global state back afterwards. The tests cover the choice of native
 * size, the error without a context, the release of source data, and the asynchronous ATF upload.
 */
#include <gtest/gtest.h>

#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/render/CurrentContext.h"
#include "platform/render/GpuError.h"
#include "platform/render/HeadlessContext.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/SubTexture.h"

using core::assets::textureManager::util::AdvancedTexture;
using namespace platform::render;

namespace {

// A headless context whose rectangle-texture support can be switched off.
class SwitchableContext : public IGpuContext {
public:
    // These two values are the only answers the tests change; apart from isHeadless(), the other
    // calls go straight to the inner context.
    bool rectangles = true;
    std::string profileName = "baselineExtended";
    HeadlessContext inner;
    std::string profile() const override { return profileName; }
    bool isHeadless() const override { return true; }
    bool isLost() const override { return inner.isLost(); }
    uint64_t generation() const override { return inner.generation(); }
    bool supportsRectangleTextures() const override { return rectangles; }
    void configureBackBuffer(int w, int h) override { inner.configureBackBuffer(w, h); }
    int backBufferWidth() const override { return inner.backBufferWidth(); }
    int backBufferHeight() const override { return inner.backBufferHeight(); }
    void clear(float r, float g, float b, float a) override { inner.clear(r, g, b, a); }
    GpuId createTexture(int w, int h, bool m) override { return inner.createTexture(w, h, m); }
    void uploadTexture(GpuId t, int l, int w, int h, const uint8_t* p) override { inner.uploadTexture(t, l, w, h, p); }
    void disposeTexture(GpuId t) override { inner.disposeTexture(t); }
    size_t liveTextures() const override { return inner.liveTextures(); }
    GpuId createVertexBuffer() override { return inner.createVertexBuffer(); }
    void uploadVertexBuffer(GpuId b, const float* d, size_t n) override { inner.uploadVertexBuffer(b, d, n); }
    void uploadVertexData(GpuId b, const void* d, size_t n) override { inner.uploadVertexData(b, d, n); }
    GpuId createIndexBuffer() override { return inner.createIndexBuffer(); }
    void uploadIndexBuffer(GpuId b, const uint16_t* d, size_t n) override { inner.uploadIndexBuffer(b, d, n); }
    void disposeBuffer(GpuId b) override { inner.disposeBuffer(b); }
    GpuId createProgram(const std::string& v, const std::string& f) override { return inner.createProgram(v, f); }
    void disposeProgram(GpuId p) override { inner.disposeProgram(p); }
    void setProgram(GpuId p) override { inner.setProgram(p); }
    void setProgramConstants(ShaderStage s, int f, const float* d, int r) override { inner.setProgramConstants(s, f, d, r); }
    void setVertexBufferAt(int i, GpuId b, int o, int c, int s) override { inner.setVertexBufferAt(i, b, o, c, s); }
    void setVertexAttribute(int i, GpuId b, int o, VertexFormat f, int s) override { inner.setVertexAttribute(i, b, o, f, s); }
    void setTextureAt(int s, GpuId t, TextureSmoothing m, bool r, bool mm) override { inner.setTextureAt(s, t, m, r, mm); }
    void setBlendFactors(BlendFactors f) override { inner.setBlendFactors(f); }
    void setScissor(std::optional<PixelRect> r) override { inner.setScissor(r); }
    void drawTriangles(GpuId i, int f, int t) override { inner.drawTriangles(i, f, t); }
    platform::texture::BitmapData readBackBuffer() override { return inner.readBackBuffer(); }
    void loseContext() override { inner.loseContext(); }
    void recreate() override { inner.recreate(); }
};

struct ContextScope {
    SwitchableContext context;
    // Member initialisers run before the constructor body, so this still reads the context that
    // was current before the scope.
    IGpuContext* previous = currentContext();
    ContextScope() { setCurrentContext(&context); }
    // The scale factor and the lost-context flag are static, so a changed value would leak into
    // later tests. They go back to 1 and true, whatever they were before.
    ~ContextScope() {
        setCurrentContext(previous);
        AdvancedTexture::setContentScaleFactor(1);
        AdvancedTexture::setHandleLostContext(true);
    }
};

}  // namespace

TEST(AdvancedTextureTest, EmptyPicksPowerOfTwoRectangleOrRegion) {
    // A scale of -1 stands for the global content scale factor. The region flag says whether the
    // result is a SubTexture cut out of a larger power-of-two root.
    struct Case {
        float w, h, scale;
        bool mips;
        std::string profile;
        bool rectangles;
        std::string format;
        int nativeW, nativeH;
        bool region;
    };
    // The native size is the size times the scale, with fractions cut off: 50.7x25.2 gives 50x25.
    // If both sides are powers of two, as in 64x32, that size is used as it is. Otherwise an exact
    // rectangle texture needs four things: no mipmaps, a profile other than "baselineConstrained",
    // context support, and a format that is not compressed. If one is missing, each side grows to
    // the next power of two, so 100x50 becomes 128x64.
    const std::vector<Case> cases = {
        {64, 32, 1, true, "baselineExtended", true, "bgra", 64, 32, false},
        {100, 50, 1, false, "baselineExtended", true, "bgra", 100, 50, false},
        {100, 50, 1, true, "baselineExtended", true, "bgra", 128, 64, true},
        {100, 50, 1, false, "baselineConstrained", true, "bgra", 128, 64, true},
        {100, 50, 1, false, "baselineExtended", false, "bgra", 128, 64, true},
        {100, 50, 1, false, "baselineExtended", true, "compressedAlpha", 128, 64, true},
        {50, 25, 2, false, "baselineExtended", true, "bgra", 100, 50, false},
        {50.7f, 25.2f, 1, false, "baselineExtended", true, "bgra", 50, 25, false},
        {32, 32, -1, false, "baselineExtended", true, "bgra", 64, 64, false},  // content scale 2
    };
    for (const auto& c : cases) {
        ContextScope scope;
        scope.context.rectangles = c.rectangles;
        scope.context.profileName = c.profile;
        // Set for every row, but only the last one uses it, turning 32x32 into 64x64; the others
        // pass their own scale.
        AdvancedTexture::setContentScaleFactor(2);
        auto t = AdvancedTexture::empty(c.w, c.h, true, c.mips, false, c.scale, c.format);
        std::string label = std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.profile + " " + c.format;
        EXPECT_EQ(t->root()->nativeWidthPx(), c.nativeW) << label;
        EXPECT_EQ(t->root()->nativeHeightPx(), c.nativeH) << label;
        EXPECT_EQ(dynamic_cast<platform::texture::SubTexture*>(t.get()) != nullptr, c.region) << label;
        EXPECT_EQ(t->root()->mipMapping(), c.mips) << label;
        EXPECT_EQ(t->root()->format(), c.format) << label;
        // A region hides the padding: 100x50 inside a 128x64 root still reports 100x50.
        if (c.region) {
            EXPECT_FLOAT_EQ(t->width(), c.w) << label;
            EXPECT_FLOAT_EQ(t->height(), c.h) << label;
        }
    }
}

TEST(AdvancedTextureTest, WithoutAContextTheMissingContextErrorIsThrown) {
    // There is no ContextScope here, so the previous context is kept and restored by hand.
    IGpuContext* previous = currentContext();
    setCurrentContext(nullptr);
    EXPECT_THROW(AdvancedTexture::empty(4, 4), MissingContextError);
    auto bytes = std::make_shared<std::vector<uint8_t>>(
        platform::texture::AtfData::encode({platform::texture::BitmapData(4, 4)}));
    EXPECT_THROW(AdvancedTexture::fromAtfData(bytes), MissingContextError);
    setCurrentContext(previous);
}

TEST(AdvancedTextureTest, SourceDataIsReleasedWhenLostContextsAreNotHandled) {
    // With handling on, the source stays filled and the root keeps an action to restore itself
    // from it. With handling off, the caller's own bitmap and byte vector are emptied after the
    // upload, so they cannot be used again.
    for (bool handled : {true, false}) {
        ContextScope scope;
        AdvancedTexture::setHandleLostContext(handled);
        auto bmp = std::make_shared<platform::texture::BitmapData>(8, 8, 0xFF00FF00);
        auto bytes = std::make_shared<std::vector<uint8_t>>(
            platform::texture::AtfData::encode({platform::texture::BitmapData(4, 4)}));
        auto a = AdvancedTexture::fromBitmapData(bmp);
        auto b = AdvancedTexture::fromAtfData(bytes, 1, false);
        EXPECT_EQ(bmp->empty(), !handled);
        EXPECT_EQ(bytes->empty(), !handled);
        EXPECT_EQ(bool(a->root()->restoreAction()), handled);
        EXPECT_EQ(bool(b->root()->restoreAction()), handled);
        // Bitmap uploads are marked as premultiplied alpha, while ATF data is marked as straight
        // alpha.
        EXPECT_TRUE(a->root()->premultipliedAlpha());
        EXPECT_FALSE(b->root()->premultipliedAlpha());
    }
}

TEST(AdvancedTextureTest, AsyncAtfUploadReportsOnALaterTurn) {
    ContextScope scope;
    // The asynchronous upload reports through the main queue, so one has to be installed before
    // the call.
    platform::runtime::LoopQueue queue;
    platform::runtime::LoopQueue::setMain(&queue);
    auto bytes = std::make_shared<std::vector<uint8_t>>(
        platform::texture::AtfData::encode({platform::texture::BitmapData(4, 4)}));
    std::shared_ptr<platform::texture::Texture> done;
    auto t = AdvancedTexture::fromAtfData(bytes, 1, false, [&](std::shared_ptr<platform::texture::Texture> x) { done = x; });
    // The texture is returned at once, but the callback must wait for a turn of the queue; it then
    // receives the same object.
    EXPECT_EQ(done, nullptr);
    queue.drain();
    EXPECT_EQ(done, t);
    // The queue is a local variable, so the global pointer may not outlive it.
    platform::runtime::LoopQueue::setMain(nullptr);
    // Copying from bytes works only because lost contexts are handled here; otherwise the upload
    // would have emptied the vector. Cutting the data after 40 bytes leaves an incomplete
    // container, which must be rejected with an exception.
    std::vector<uint8_t> truncated(bytes->begin(), bytes->begin() + 40);
    EXPECT_THROW(AdvancedTexture::fromAtfData(std::make_shared<std::vector<uint8_t>>(truncated)), std::invalid_argument);
}

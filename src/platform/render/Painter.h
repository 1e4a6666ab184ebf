#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/BlendMode.h"
#include "platform/render/IGpuContext.h"
#include "platform/render/TextureSmoothing.h"
#include "platform/scene/Matrix.h"
#include "platform/scene/Rectangle.h"

namespace platform::texture {
class Texture;
}

namespace platform::render {

// One corner of a quad: local position, texture coordinates over the quad's
// texture ([0, 1]) and a straight (not premultiplied) colour.
struct QuadVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;

    // The corners of a rectangle (top left, top right, bottom left, bottom
    // right) over the whole texture, in one colour (0xRRGGBB).
    static void rectCorners(QuadVertex out[4], const scene::Rectangle& rect, uint32_t rgb = 0xFFFFFF);
    void setColor(uint32_t rgb);
};

// Draws the display tree: keeps the state stack (model-view matrix, alpha,
// blend mode, clip) and batches quads into runs that share texture, sampling,
// blend mode and program; each run is one draw call.
class Painter {
public:
    struct State {
        scene::Matrix modelView;
        float alpha = 1;
        BlendMode blendMode = BlendMode::Normal;
    };

    explicit Painter(IGpuContext& context);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    IGpuContext& context() { return _context; }
    // Starts a frame over a stage of this size (points); the back buffer is
    // whatever the context is configured to.
    void begin(float stageWidth, float stageHeight);
    // Draws what is batched.
    void finish();

    void pushState();
    void popState();
    State& state() { return _state; }
    // Moves into a child: its matrix goes in front, alpha multiplies, a blend
    // mode other than Auto replaces the current one.
    void enter(const scene::Matrix& childMatrix, float alpha, BlendMode mode);

    // Clips to a rectangle in the current local space (its stage-aligned bounds).
    void pushClipRect(const scene::Rectangle& localRect);
    void popClipRect();
    // The clip in stage points, if any.
    std::optional<scene::Rectangle> clipRect() const;

    // Adds one quad; texture null draws the vertex colours alone.
    void batchQuad(const QuadVertex corners[4], const texture::Texture* texture,
                   TextureSmoothing smoothing = TextureSmoothing::Bilinear);
    // Draws the pending run now (before an object draws its own mesh).
    void finishQuadBatch();

    // For objects that draw their own mesh: the 4 x 4 model-view-projection
    // matrix as four row registers (16 floats), and the blend factors of a mode.
    void modelViewProjection(float rows[16]) const;
    void applyBlendMode(BlendMode mode, bool premultipliedAlpha);

    float stageWidth() const { return _stageWidth; }
    float stageHeight() const { return _stageHeight; }

private:
    struct BatchKey {
        GpuId texture = 0;
        bool textured = false;
        bool pma = true;
        bool repeat = false;
        bool mipMapped = false;
        TextureSmoothing smoothing = TextureSmoothing::Bilinear;
        BlendMode blend = BlendMode::Normal;
        bool operator==(const BatchKey&) const = default;
    };
    void ensureResources();
    void applyScissor();

    IGpuContext& _context;
    float _stageWidth = 0, _stageHeight = 0;
    State _state;
    std::vector<State> _stack;
    std::vector<scene::Rectangle> _clips;  // stage points
    std::vector<float> _vertices;
    int _quadCount = 0;
    BatchKey _key;
    uint64_t _generation = UINT64_MAX;
    GpuId _vertexBuffer = 0, _indexBuffer = 0, _texturedProgram = 0, _colourProgram = 0;
};

}  // namespace platform::render

#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/render/BlendMode.h"
#include "platform/render/ColorMatrix.h"
#include "platform/render/IGpuContext.h"
#include "platform/render/TextureSmoothing.h"
#include "platform/scene/Matrix.h"
#include "platform/scene/Rectangle.h"

namespace platform::texture {
class Texture;
class ConcreteTexture;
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
// blend mode, clip) and batches quads into runs that share texture, sampling
// and blend mode; each run is one draw call (up to 16383 quads). Vertices are
// 20 bytes: stage position, base-texture coordinates and the colour as four
// bytes. A textured run whose quads are all untinted (white and opaque) is
// drawn by a program that only samples the texture; one tinted quad makes the
// whole run use the program that multiplies by the vertex colour, so tints
// never break a run. Quads under a colour matrix go in runs of their own
// (one per matrix), drawn by a program that applies it to each pixel; quads
// under none are batched as if matrices did not exist.
class Painter {
public:
    struct State {
        scene::Matrix modelView;
        float alpha = 1;
        BlendMode blendMode = BlendMode::Normal;
        // What everything drawn now goes through (null: nothing).
        const ColorMatrix* colorMatrix = nullptr;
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

    State& state() { return _state; }
    // Moves into a child: its matrix goes in front, alpha multiplies, a blend
    // mode other than Auto replaces the current one.
    void enter(const scene::Matrix& childMatrix, float alpha, BlendMode mode) {
        _state.modelView = childMatrix.then(_state.modelView);
        _state.alpha *= alpha;
        if (mode != BlendMode::Auto) _state.blendMode = mode;
    }
    // Moves into a child with a colour matrix: it applies before the one in
    // force (the matrix must outlive the frame's drawing).
    void enterColorMatrix(const ColorMatrix& matrix);

    // Clips to a rectangle in the current local space (its stage-aligned bounds).
    void pushClipRect(const scene::Rectangle& localRect);
    void popClipRect();
    // The clip in stage points, if any.
    std::optional<scene::Rectangle> clipRect() const;

    // Adds one quad; texture null draws the vertex colours alone.
    void batchQuad(const QuadVertex corners[4], const texture::Texture* texture,
                   TextureSmoothing smoothing = TextureSmoothing::Bilinear);
    // Adds the rectangle from (x0, y0) to (x1, y1) of the current local space
    // showing the whole of `texture` (null: the colours alone), with corner
    // colours (0xRRGGBB) and alphas in corner order (null: white, opaque).
    void batchRect(float x0, float y0, float x1, float y1, const texture::Texture* texture,
                   TextureSmoothing smoothing = TextureSmoothing::Bilinear, const uint32_t* rgb = nullptr,
                   const float* alpha = nullptr);
    // Images of textures made from pixels in memory are drawn as the outline
    // around the texels that show anything (Texture::outline) rather than as
    // their whole rectangle, unless they are tinted unevenly, repeat, or
    // replace what lies below (blend mode None). On by default; off draws
    // every image as its rectangle (the picture is the same).
    void setTrimming(bool on) { _trimming = on; }
    bool trimming() const { return _trimming; }

    // Draws the pending run now (before an object draws its own mesh).
    void finishQuadBatch();

    // For objects that draw their own mesh: the 4 x 4 model-view-projection
    // matrix as four row registers (16 floats), and the blend factors of a mode.
    void modelViewProjection(float rows[16]) const;
    void applyBlendMode(BlendMode mode, bool premultipliedAlpha);

    float stageWidth() const { return _stageWidth; }
    float stageHeight() const { return _stageHeight; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    struct BatchKey {
        GpuId texture = 0;
        bool textured = false;
        bool pma = true;
        bool repeat = false;
        bool mipMapped = false;
        TextureSmoothing smoothing = TextureSmoothing::Bilinear;
        BlendMode blend = BlendMode::Normal;
        const ColorMatrix* matrix = nullptr;
        bool operator==(const BatchKey& o) const {
            return texture == o.texture && textured == o.textured && pma == o.pma && repeat == o.repeat &&
                   mipMapped == o.mipMapped && smoothing == o.smoothing && blend == o.blend &&
                   (matrix == o.matrix || (matrix && o.matrix && *matrix == *o.matrix));
        }
    };
    void ensureResources();
    void applyScissor();
    // The four vertices of the next quad of the run its texture and sampling
    // belong to (the run before drawn when it is another); null when the
    // texture has nothing to show.
    Vertex* nextQuad(const texture::ConcreteTexture* root, TextureSmoothing smoothing);

    IGpuContext& _context;
    float _stageWidth = 0, _stageHeight = 0;
    State _state;
    std::vector<scene::Rectangle> _clips;  // stage points
    std::vector<Vertex> _vertices;
    int _quadCount = 0;
    bool _tinted = false;  // a quad of the run has a colour other than opaque white
    bool _trimming = true;
    BatchKey _key;
    // The run's base texture and the sampling asked for (a run of the same
    // pair needs no key built again).
    const texture::ConcreteTexture* _keyRoot = nullptr;
    TextureSmoothing _keySmoothing = TextureSmoothing::Bilinear;
    // Matrices made by nesting one in another during this frame.
    std::deque<ColorMatrix> _composedMatrices;
    uint64_t _generation = UINT64_MAX;
    GpuId _vertexBuffer = 0, _indexBuffer = 0, _texturedProgram = 0, _tintedProgram = 0, _colourProgram = 0;
    // Made when a colour matrix is first drawn.
    GpuId _matrixProgram = 0, _matrixColourProgram = 0;
};

}  // namespace platform::render

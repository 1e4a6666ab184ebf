/*
 * Base for display objects drawn as indexed triangles through a material. Setters only mark
 * geometry or texture coordinates as invalid; validateNow rebuilds the vertex data on the
 * processor side, and render uploads it and draws. The invalid flags stay set until the upload,
 * while _validated only keeps validateNow from repeating its work. Buffers are remembered with the
 * context and generation that made them, so a renewed context leads to a full rebuild, started
 * either by the renderer's event or by the next render.
 */
#include "sceneextension/display/graphics/Graphic.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/render/CurrentContext.h"
#include "platform/render/GpuError.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "sceneextension/display/graphics/AbstractMethodError.h"
#include "sceneextension/display/materials/StandardMaterial.h"
#include "sceneextension/display/shaders/fragment/VertexColorFragmentShader.h"
#include "sceneextension/display/shaders/vertex/StandardVertexShader.h"

namespace sceneextension::display::graphics {

using platform::scene::Point;
using platform::scene::Rectangle;

namespace {

constexpr std::string_view DEFAULT_SHADERS = "sceneextension.display.graphics.DefaultShaders";

// The default shaders of the current scene instance, shared by every default
// material made under it (so they share one program).
struct DefaultShaders {
    std::shared_ptr<shaders::IShader> vertex = std::make_shared<shaders::vertex::StandardVertexShader>();
    std::shared_ptr<shaders::IShader> fragment = std::make_shared<shaders::fragment::VertexColorFragmentShader>();
};

// Creates the pair on first use and keeps it in the context data. The reference is taken before
// the pointer is moved into the slot, which then keeps the object alive.
DefaultShaders& defaultShaders() {
    platform::data::Value& slot = platform::render::contextData()[DEFAULT_SHADERS];
    if (auto* s = slot.as<DefaultShaders>()) return *s;
    auto created = std::make_shared<DefaultShaders>();
    DefaultShaders& ref = *created;
    slot = platform::data::Value::shared(std::move(created));
    return ref;
}

}  // namespace

Graphic::Graphic() {
    DefaultShaders& d = defaultShaders();
    _material = std::make_shared<materials::StandardMaterial>(d.vertex, d.fragment);
    if (auto* renderer = platform::render::Renderer::current()) {
        _renderer = renderer;
        // The listener captures this, so it also holds a weak token that tells whether the graphic
        // still exists when the event arrives.
        std::weak_ptr<bool> alive = _alive;
        renderer->addEventListener(platform::events::Event::CONTEXT3D_CREATE,
                                   platform::events::ListenerKey::of(this), [this, alive](platform::events::Event&) {
                                       if (alive.lock()) onContextCreated();
                                   });
    }
}

Graphic::~Graphic() {
    // Dropping the token first turns a late event into a no-op. The stored renderer is used only
    // while it is still the current one, because the graphic does not own it and it may be gone.
    _alive.reset();
    if (_renderer && platform::render::Renderer::current() == _renderer)
        _renderer->removeEventListener(platform::events::Event::CONTEXT3D_CREATE, platform::events::ListenerKey::of(this));
    releaseBuffers();
}

void Graphic::setUvMatrix(std::optional<platform::scene::Matrix> matrix) {
    _uvMatrix = std::move(matrix);
    // Only the coordinates are marked, so a change of matrix alone does not call buildGeometry
    // once the geometry has been uploaded.
    _uvsInvalid = true;
    _validated = false;
    changed();
}

void Graphic::setGeometryInvalid() {
    _geometryInvalid = true;
    _validated = false;
    changed();
}

// The previous material is released but not disposed; dispose() handles just the one held at that
// time.
void Graphic::setMaterial(std::shared_ptr<materials::IMaterial> material) {
    _material = std::move(material);
    changed();
}

void Graphic::buildGeometry() { throw AbstractMethodError(); }

// Changes the coordinates in place, at offsets 7 and 8 of each vertex. Both are read before either
// is written, as each result needs the two old values. With a = d = 2, tx = 0.5 and the rest 0,
// (0.25, 0.5) becomes (1, 1).
void Graphic::applyUVMatrix() {
    if (_vertices.empty() || !_uvMatrix) return;
    const auto& m = *_uvMatrix;
    for (size_t i = 0; i + VERTEX_STRIDE <= _vertices.size(); i += VERTEX_STRIDE) {
        float u = _vertices[i + 7], v = _vertices[i + 8];
        _vertices[i + 7] = m.a * u + m.c * v + m.tx;
        _vertices[i + 8] = m.b * u + m.d * v + m.ty;
    }
}

void Graphic::validateNow() {
    if (_validated) return;
    _validated = true;
    if (_vertexBuffer && (_geometryInvalid || _uvsInvalid)) releaseBuffers();
    if (_geometryInvalid) {
        buildGeometry();
        // Saves the coordinates as built, in u, v pairs, before the matrix alters them.
        _geometryUVs.clear();
        for (size_t i = 0; i + VERTEX_STRIDE <= _vertices.size(); i += VERTEX_STRIDE) {
            _geometryUVs.push_back(_vertices[i + 7]);
            _geometryUVs.push_back(_vertices[i + 8]);
        }
        applyUVMatrix();
    } else if (_uvsInvalid) {
        // From the geometry's own coordinates: a matrix never applies on top of an earlier one.
        for (size_t i = 0, k = 0; i + VERTEX_STRIDE <= _vertices.size() && k + 1 < _geometryUVs.size();
             i += VERTEX_STRIDE, k += 2) {
            _vertices[i + 7] = _geometryUVs[k];
            _vertices[i + 8] = _geometryUVs[k + 1];
        }
        applyUVMatrix();
    }
}

// Buffers are handed back only to the context and generation that made them; in other cases the
// handles are just forgotten. The stored pointer is compared with the current context before it is
// followed. Calling this again does nothing, as the context is null by then.
void Graphic::releaseBuffers() {
    if (_bufferContext && platform::render::currentContext() == _bufferContext && !_bufferContext->isLost() &&
        _bufferContext->generation() == _bufferGeneration) {
        _bufferContext->disposeBuffer(_vertexBuffer);
        _bufferContext->disposeBuffer(_indexBuffer);
    }
    _vertexBuffer = _indexBuffer = 0;
    _bufferContext = nullptr;
}

// Marks everything for rebuilding and forgets the handles without disposing them. The material is
// restored before the subclass hook runs.
void Graphic::onContextCreated() {
    _geometryInvalid = true;
    _uvsInvalid = true;
    _validated = false;
    // The old buffers went with the old context.
    _vertexBuffer = _indexBuffer = 0;
    _bufferContext = nullptr;
    if (_material) _material->restoreOnLostContext();
    onGraphicLostContext();
}

void Graphic::render(platform::render::Painter& painter) {
    platform::render::IGpuContext& context = painter.context();
    // A context that came back since the buffers were made (the event may
    // not have reached this object): rebuild as after the event.
    if (_vertexBuffer && (_bufferContext != &context || _bufferGeneration != context.generation()))
        onContextCreated();
    validateNow();
    // Less than one triangle draws nothing, and the invalid flags stay set for a later render.
    if (_indices.size() < 3) return;
    if (context.isLost()) throw platform::render::MissingContextError();
    if (_geometryInvalid || _uvsInvalid || !_vertexBuffer) {
        if (_vertexBuffer) releaseBuffers();
        // Indices are narrowed to 16 bits below. 65535 still fits, while 65536 would wrap to 0 and
        // pick the wrong vertex.
        if (*std::max_element(_indices.begin(), _indices.end()) > std::numeric_limits<uint16_t>::max())
            throw std::length_error("A mesh of more than 65536 vertices cannot be drawn");
        _vertexBuffer = context.createVertexBuffer();
        // Rounds down to whole vertices, so a partial one at the end is not uploaded.
        size_t floats = (_vertices.size() / VERTEX_STRIDE) * VERTEX_STRIDE;
        context.uploadVertexBuffer(_vertexBuffer, _vertices.data(), floats);
        _indexBuffer = context.createIndexBuffer();
        std::vector<uint16_t> indices(_indices.begin(), _indices.end());
        context.uploadIndexBuffer(_indexBuffer, indices.data(), indices.size());
        _bufferContext = &context;
        _bufferGeneration = context.generation();
        _geometryInvalid = _uvsInvalid = false;
    }
    // The pending quads are finished before the triangles are drawn, so that what comes earlier in
    // the display order stays beneath them.
    painter.finishQuadBatch();
    if (!_material) return;
    painter.applyBlendMode(blendMode(), false);
    float mvp[16];
    painter.modelViewProjection(mvp);
    _material->drawTriangles(context, mvp, _vertexBuffer, _indexBuffer, painter.state().alpha, -1);
    // Clears the two texture slots and three vertex inputs, so later draws do not inherit them
    // from this one.
    context.setTextureAt(0, 0);
    context.setTextureAt(1, 0);
    for (int i = 0; i < 3; ++i) context.setVertexBufferAt(i, 0, 0, 0, 0);
}

// Uses the stored corners as they stand and does not call validateNow, so a pending geometry
// change does not show yet. The hit margin is added after the conversion and is therefore measured
// in the units of the target space.
Rectangle Graphic::getBounds(const platform::scene::DisplayObject* targetSpace) const {
    Rectangle local{_minBounds.x, _minBounds.y, _maxBounds.x - _minBounds.x, _maxBounds.y - _minBounds.y};
    Rectangle r = targetSpace == this ? local : boundsOfLocalRect(local, targetSpace);
    if (_precisionHitTest) r = r.inflated(_precisionHitTestDistance);
    return r;
}

platform::scene::DisplayObject* Graphic::hitTest(Point local, bool forTouch) {
    if (isDisposed()) return nullptr;
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // The bounds in its own space already include the precision margin when that is switched on.
    return getBounds(this).contains(local) ? this : nullptr;
}

// Takes stage coordinates and tests the plain box, edges included, without the margin.
bool Graphic::shapeHitTest(float stageX, float stageY) const {
    Point p = globalToLocal({stageX, stageY});
    return p.x >= _minBounds.x && p.x <= _maxBounds.x && p.y >= _minBounds.y && p.y <= _maxBounds.y;
}

// Takes local coordinates and widens the box on every side: with a right edge at 100 and a
// distance of 4, x = 104 hits and 104.5 misses.
bool Graphic::shapeHitTestLocalInternal(float x, float y) const {
    float d = _precisionHitTestDistance;
    return x >= _minBounds.x - d && x <= _maxBounds.x + d && y >= _minBounds.y - d && y <= _maxBounds.y + d;
}

void Graphic::dispose() {
    if (isDisposed()) return;
    if (_renderer && platform::render::Renderer::current() == _renderer)
        _renderer->removeEventListener(platform::events::Event::CONTEXT3D_CREATE, platform::events::ListenerKey::of(this));
    // Cleared so that the destructor does not remove the listener a second time.
    _renderer = nullptr;
    DisplayObject::dispose();
    releaseBuffers();
    // The material is disposed even if other graphics hold it too, so one shared between graphics
    // ends with the first of them.
    if (_material) _material->dispose();
    _material.reset();
    _vertices.clear();
    _indices.clear();
    _geometryUVs.clear();
    _uvMatrix.reset();
    _minBounds = _maxBounds = {0, 0};
    // Leaves nothing pending, so a later validateNow returns at once and does not call
    // buildGeometry on a disposed object.
    _geometryInvalid = _uvsInvalid = false;
    _validated = true;
}

}  // namespace sceneextension::display::graphics

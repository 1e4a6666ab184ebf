#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/IGpuContext.h"
#include "platform/scene/DisplayObject.h"
#include "platform/scene/Matrix.h"
#include "sceneextension/display/materials/IMaterial.h"

namespace platform::render {
class Renderer;
}

namespace sceneextension::display::graphics {

// A display object that draws its own mesh: vertices of 9 floats (x y z,
// r g b a, u v) and triangle indices, built lazily by the subclass, uploaded
// once per change, drawn by its material. After a lost GPU context the next
// render builds new buffers and the material a new program. It owns its
// buffers and, when disposed, its material.
class Graphic : public platform::scene::DisplayObject {
public:
    static constexpr int VERTEX_STRIDE = 9;

    Graphic();
    ~Graphic() override;

    const std::shared_ptr<materials::IMaterial>& material() const { return _material; }
    // Replaces the material without disposing the previous one.
    void setMaterial(std::shared_ptr<materials::IMaterial> material);
    const std::optional<platform::scene::Matrix>& uvMatrix() const { return _uvMatrix; }
    void setUvMatrix(std::optional<platform::scene::Matrix> matrix);
    bool precisionHitTest() const { return _precisionHitTest; }
    void setPrecisionHitTest(bool on) { _precisionHitTest = on; }
    float precisionHitTestDistance() const { return _precisionHitTestDistance; }
    void setPrecisionHitTestDistance(float d) { _precisionHitTestDistance = d; }

    // Brings the vertex and index lists up to date.
    void validateNow();
    const std::vector<float>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }

    platform::scene::Rectangle getBounds(const platform::scene::DisplayObject* targetSpace) const override;
    platform::scene::DisplayObject* hitTest(platform::scene::Point local, bool forTouch = false) override;
    // Whether a stage point lies within the mesh's rectangle, edges included, without the margin.
    bool shapeHitTest(float stageX, float stageY) const;
    void render(platform::render::Painter& painter) override;
    void dispose() override;

protected:
    void setGeometryInvalid();
    // Fills the vertex and index lists; the base throws AbstractMethodError.
    virtual void buildGeometry();
    void applyUVMatrix();
    virtual void onGraphicLostContext() {}
    // A local point against the rectangle grown by the margin.
    bool shapeHitTestLocalInternal(float x, float y) const;

    std::vector<float> _vertices;
    std::vector<uint32_t> _indices;
    platform::scene::Point _minBounds{0, 0};
    platform::scene::Point _maxBounds{0, 0};

private:
    // A new GPU context exists: everything is rebuilt at the next render.
    void onContextCreated();
    void releaseBuffers();

    std::shared_ptr<materials::IMaterial> _material;
    std::optional<platform::scene::Matrix> _uvMatrix;
    std::vector<float> _geometryUVs;
    bool _geometryInvalid = false, _uvsInvalid = false, _validated = false;
    bool _precisionHitTest = false;
    float _precisionHitTestDistance = 0;
    platform::render::GpuId _vertexBuffer = 0, _indexBuffer = 0;
    platform::render::IGpuContext* _bufferContext = nullptr;
    uint64_t _bufferGeneration = 0;
    platform::render::Renderer* _renderer = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace sceneextension::display::graphics

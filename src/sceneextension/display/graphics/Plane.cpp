/*
 * Builds a flat rectangular mesh from a grid of vertices, each made by a replaceable function.
 * Construction and a change of function only mark the geometry invalid; buildGeometry later
 * refills the inherited lists.
 */
#include "sceneextension/display/graphics/Plane.h"

#include <stdexcept>

namespace sceneextension::display::graphics {

Plane::Plane(float width, float height, int numVerticesX, int numVerticesY)
    : _width(width), _height(height), _numVerticesX(numVerticesX), _numVerticesY(numVerticesY),
      _vertexFunction(&Plane::defaultVertexFunction) {
    _minBounds = {0, 0};
    _maxBounds = {width, height};
    setGeometryInvalid();
}

void Plane::defaultVertexFunction(int column, int row, float width, float height, int numVerticesX, int numVerticesY,
                                  std::vector<float>& vertices, const std::optional<platform::scene::Matrix>&) {
    float fx = float(column) / float(numVerticesX - 1), fy = float(row) / float(numVerticesY - 1);
    const float v[VERTEX_STRIDE] = {fx * width, fy * height, 0, 1, 1, 1, 1, fx, fy};
    vertices.insert(vertices.end(), v, v + VERTEX_STRIDE);
}

void Plane::setVertexFunction(VertexFunction fn) {
    if (!fn) throw std::invalid_argument("Value must not be null");
    _vertexFunction = std::move(fn);
    setGeometryInvalid();
}

void Plane::buildGeometry() {
    // The vertex function appends, so without clearing a rebuild would add a second mesh to the
    // old one.
    _vertices.clear();
    _indices.clear();
    _minBounds = {0, 0};
    _maxBounds = {_width, _height};
    const int nx = _numVerticesX, ny = _numVerticesY;
    // Row by row: with nx = 3, i = 4 gives column 1, row 1. The indices below rely on this order
    // and on one vertex per call.
    for (int i = 0; i < nx * ny; ++i)
        _vertexFunction(i % nx, i / nx, _width, _height, nx, ny, _vertices, uvMatrix());
    for (int r = 0; r + 1 < ny; ++r)
        for (int c = 0; c + 1 < nx; ++c) {
            // Vertex b + n lies one row after b; a 2 x 2 grid gives 0, 1, 2 and 2, 3, 1.
            uint32_t b = uint32_t(r * nx + c), n = uint32_t(nx);
            _indices.insert(_indices.end(), {b, b + 1, b + n, b + n, b + n + 1, b + 1});
        }
}

}  // namespace sceneextension::display::graphics

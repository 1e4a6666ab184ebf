#pragma once
#include <functional>

#include "sceneextension/display/graphics/Graphic.h"

namespace sceneextension::display::graphics {

// A rectangle of width x height divided into a grid of vertices, stored row
// by row; two triangles per grid cell.
class Plane : public Graphic {
public:
    // Appends one vertex of 9 floats for grid point (column, row).
    using VertexFunction = std::function<void(int column, int row, float width, float height, int numVerticesX,
                                              int numVerticesY, std::vector<float>& vertices,
                                              const std::optional<platform::scene::Matrix>& uvMatrix)>;

    explicit Plane(float width = 100, float height = 100, int numVerticesX = 2, int numVerticesY = 2);

    // x = column x width / (numVerticesX - 1), y likewise, z 0, white, u v in [0, 1].
    static void defaultVertexFunction(int column, int row, float width, float height, int numVerticesX,
                                      int numVerticesY, std::vector<float>& vertices,
                                      const std::optional<platform::scene::Matrix>& uvMatrix = std::nullopt);

    const VertexFunction& vertexFunction() const { return _vertexFunction; }
    // Throws std::invalid_argument "Value must not be null" for an empty function.
    void setVertexFunction(VertexFunction fn);
    float planeWidth() const { return _width; }
    float planeHeight() const { return _height; }

protected:
    void buildGeometry() override;

private:
    float _width, _height;
    int _numVerticesX, _numVerticesY;
    VertexFunction _vertexFunction;
};

}  // namespace sceneextension::display::graphics

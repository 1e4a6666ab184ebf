#pragma once
#include "sceneextension/display/shaders/AbstractShader.h"

namespace sceneextension::display::shaders::fragment {

// Output = the vertex colour times the material colour, component by component.
class VertexColorFragmentShader : public AbstractShader {
public:
    VertexColorFragmentShader();
};

}  // namespace sceneextension::display::shaders::fragment

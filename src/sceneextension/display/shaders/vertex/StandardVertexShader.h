#pragma once
#include "sceneextension/display/shaders/AbstractShader.h"

namespace sceneextension::display::shaders::vertex {

// Position = the model-view-projection matrix applied to (x, y, z, 1); passes
// the vertex colour and the texture coordinates on.
class StandardVertexShader : public AbstractShader {
public:
    StandardVertexShader();
};

}  // namespace sceneextension::display::shaders::vertex

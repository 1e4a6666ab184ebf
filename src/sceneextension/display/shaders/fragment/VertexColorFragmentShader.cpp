/*
 * Compiles, at construction, a fragment program that scales the interpolated v0 by fc[0]; its
 * varyings match those StandardVertexShader writes.
 */
#include "sceneextension/display/shaders/fragment/VertexColorFragmentShader.h"

namespace sceneextension::display::shaders::fragment {

VertexColorFragmentShader::VertexColorFragmentShader() {
    compileSource(platform::render::ShaderStage::Fragment, R"(
uniform vec4 fc[1];
varying vec4 v0;
varying vec4 v1;
void main() {
    gl_FragColor = v0 * fc[0];
}
)");
}

}  // namespace sceneextension::display::shaders::fragment

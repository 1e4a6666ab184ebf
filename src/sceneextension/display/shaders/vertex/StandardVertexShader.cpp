/*
 * Compiles, at construction, the vertex program that feeds v0 and v1 to the fragment stage. Each
 * vc entry is one matrix row, dotted with the position.
 */
#include "sceneextension/display/shaders/vertex/StandardVertexShader.h"

namespace sceneextension::display::shaders::vertex {

StandardVertexShader::StandardVertexShader() {
    compileSource(platform::render::ShaderStage::Vertex, R"(
attribute vec4 va0;
attribute vec4 va1;
attribute vec4 va2;
uniform vec4 vc[4];
varying vec4 v0;
varying vec4 v1;
void main() {
    vec4 p = vec4(va0.xyz, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    v0 = va1;
    v1 = va2;
}
)");
}

}  // namespace sceneextension::display::shaders::vertex

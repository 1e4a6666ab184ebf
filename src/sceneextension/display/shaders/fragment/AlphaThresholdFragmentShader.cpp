/*
 * Fragment shader that shows a texture only where a second one, used as a mask, is bright enough
 * in red. The threshold and alpha are uploaded at each draw, so their setters just store them and
 * ask for a redraw.
 */
#include "sceneextension/display/shaders/fragment/AlphaThresholdFragmentShader.h"

#include "platform/render/Redraw.h"

namespace sceneextension::display::shaders::fragment {

AlphaThresholdFragmentShader::AlphaThresholdFragmentShader() {
    // With threshold 0.5 and alpha 0.8, a mask red of 0.6 scales the texture's alpha by 0.8, and
    // 0.4 makes it 0.
    compileSource(platform::render::ShaderStage::Fragment, R"(
uniform vec4 fc[2];
uniform sampler2D fs0;
uniform sampler2D fs1;
varying vec4 v0;
varying vec4 v1;
void main() {
    vec4 c = texture2D(fs0, v1.xy);
    vec4 m = texture2D(fs1, v1.xy);
    float k = m.r >= fc[1].x ? fc[1].w : 0.0;
    gl_FragColor = vec4(c.rgb, c.a * k);
}
)");
}

void AlphaThresholdFragmentShader::setAlphaThreshold(float threshold) {
    if (threshold != _alphaThreshold) _alphaThreshold = threshold, platform::render::Redraw::changed();
}

void AlphaThresholdFragmentShader::setAlpha(float alpha) {
    if (alpha != _alpha) _alpha = alpha, platform::render::Redraw::changed();
}

void AlphaThresholdFragmentShader::setConstants(platform::render::IGpuContext& context, int firstRegister) {
    // The program text reads x and w of fc[1], so firstRegister must be 1.
    const float constants[4] = {_alphaThreshold, 1, 1, _alpha};
    context.setProgramConstants(platform::render::ShaderStage::Fragment, firstRegister, constants, 1);
}

}  // namespace sceneextension::display::shaders::fragment

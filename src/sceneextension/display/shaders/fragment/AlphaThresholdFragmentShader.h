#pragma once
#include "sceneextension/display/shaders/AbstractShader.h"

namespace sceneextension::display::shaders::fragment {

// Texture 0's colour, its alpha times `alpha` where texture 1's red is at
// least `alphaThreshold` and times 0 elsewhere (both sampled linearly, without
// mip maps). It ignores the vertex colour, the material colour and the draw
// alpha. Its constants: register 1 = (alphaThreshold, 1, 1, alpha).
class AlphaThresholdFragmentShader : public AbstractShader {
public:
    AlphaThresholdFragmentShader();

    void setAlphaThreshold(float threshold);
    float alphaThreshold() const { return _alphaThreshold; }
    void setAlpha(float alpha);
    float alpha() const { return _alpha; }
    void setConstants(platform::render::IGpuContext& context, int firstRegister) override;

private:
    float _alphaThreshold = 1;
    float _alpha = 1;
};

}  // namespace sceneextension::display::shaders::fragment

#pragma once
#include <cstdint>
#include <string>

#include "platform/render/IGpuContext.h"

namespace sceneextension::display::shaders {

class ShaderProgramCache;

// One stage of a GPU program. Its program text follows the scene's
// conventions: attributes va0 (position, x y z), va1 (colour, r g b a) and
// va2 (u v); constants `vc[]` (0 to 3 the model-view-projection rows, the
// shader's own from 4) and `fc[]` (0 the material colour, the shader's own
// from 1); samplers fs0 to fs7; varyings v0 (the colour) and v1 (u v).
class IShader {
public:
    virtual ~IShader() = default;
    // The program text (GLSL ES 1.00).
    virtual const std::string& opCode() const = 0;
    virtual platform::render::ShaderStage stage() const = 0;
    // Uploads the shader's own constants from the given register of its stage.
    virtual void setConstants(platform::render::IGpuContext& context, int firstRegister) = 0;

private:
    friend class ShaderProgramCache;
    // The program cache's identifier of this shader (0: none yet).
    uint64_t _programCacheId = 0;
};

}  // namespace sceneextension::display::shaders

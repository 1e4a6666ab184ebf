#pragma once
#include <string>
#include <string_view>

#include "sceneextension/display/shaders/IShader.h"

namespace sceneextension::display::shaders {

// A shader whose program text is set once, when it is constructed. The GPU
// compiles the text when a program is linked from two shaders.
class AbstractShader : public IShader {
public:
    const std::string& opCode() const override { return _opCode; }
    platform::render::ShaderStage stage() const override { return _stage; }
    void setConstants(platform::render::IGpuContext& context, int firstRegister) override {
        (void)context;
        (void)firstRegister;
    }

protected:
    void compileSource(platform::render::ShaderStage stage, std::string_view source) {
        _stage = stage;
        _opCode = source;
    }

private:
    platform::render::ShaderStage _stage = platform::render::ShaderStage::Vertex;
    std::string _opCode;
};

}  // namespace sceneextension::display::shaders

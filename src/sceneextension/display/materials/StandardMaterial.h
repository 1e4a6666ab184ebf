#pragma once
#include "sceneextension/display/materials/IMaterial.h"
#include "sceneextension/display/shaders/ShaderProgramCache.h"

namespace sceneextension::display::materials {

// The material of every mesh: a vertex and a fragment shader (the standard
// and the vertex-colour one when none is given, made for this material alone),
// textures in slots 0 to 7 (not owned), a colour and an alpha. Fragment
// register 0 carries the colour and alpha x draw alpha.
class StandardMaterial : public IMaterial {
public:
    explicit StandardMaterial(std::shared_ptr<shaders::IShader> vertexShader = nullptr,
                              std::shared_ptr<shaders::IShader> fragmentShader = nullptr);
    ~StandardMaterial() override;

    void dispose() override;
    void setAlpha(float alpha) override;
    float alpha() const override { return _alpha; }
    void setColor(uint32_t rgb) override;
    uint32_t color() const override { return _color; }
    void setVertexShader(std::shared_ptr<shaders::IShader> shader) override;
    const std::shared_ptr<shaders::IShader>& vertexShader() const override { return _vertexShader; }
    void setFragmentShader(std::shared_ptr<shaders::IShader> shader) override;
    const std::shared_ptr<shaders::IShader>& fragmentShader() const override { return _fragmentShader; }
    std::vector<std::shared_ptr<platform::texture::Texture>>& textures() override { return _textures; }
    void setTextures(std::vector<std::shared_ptr<platform::texture::Texture>> textures) override;
    void drawTriangles(platform::render::IGpuContext& context, const float mvp[16],
                       platform::render::GpuId vertexBuffer, platform::render::GpuId indexBuffer, float alpha = 1,
                       int numTriangles = -1) override;
    void restoreOnLostContext() override;

    // The program the material holds (null before its first draw).
    const std::shared_ptr<shaders::ShaderProgram>& program() const { return _program; }

private:
    void releaseProgram(bool flush);

    std::shared_ptr<shaders::ShaderProgram> _program;
    std::shared_ptr<shaders::IShader> _vertexShader, _fragmentShader;
    float _alpha = 1;
    uint32_t _color = 0xFFFFFF;
    float _colorConstant[4] = {1, 1, 1, 1};
    std::vector<std::shared_ptr<platform::texture::Texture>> _textures;
};

}  // namespace sceneextension::display::materials

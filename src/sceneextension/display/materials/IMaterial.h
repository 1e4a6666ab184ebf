#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/IGpuContext.h"
#include "platform/texture/Texture.h"
#include "sceneextension/display/shaders/IShader.h"

namespace sceneextension::display::materials {

// How a mesh's triangles are drawn: two shaders (one program), textures, a
// colour and an alpha.
class IMaterial {
public:
    virtual ~IMaterial() = default;

    virtual void dispose() = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual float alpha() const = 0;
    virtual void setColor(uint32_t rgb) = 0;
    virtual uint32_t color() const = 0;
    virtual void setVertexShader(std::shared_ptr<shaders::IShader> shader) = 0;
    virtual const std::shared_ptr<shaders::IShader>& vertexShader() const = 0;
    virtual void setFragmentShader(std::shared_ptr<shaders::IShader> shader) = 0;
    virtual const std::shared_ptr<shaders::IShader>& fragmentShader() const = 0;
    // The textures, slot by slot (callers may write entries directly).
    virtual std::vector<std::shared_ptr<platform::texture::Texture>>& textures() = 0;
    virtual void setTextures(std::vector<std::shared_ptr<platform::texture::Texture>> textures) = 0;
    // Draws indexed triangles of 9-float vertices; `mvp` is the 4 x 4
    // model-view-projection matrix as four rows; -1 triangles draws them all.
    virtual void drawTriangles(platform::render::IGpuContext& context, const float mvp[16],
                               platform::render::GpuId vertexBuffer, platform::render::GpuId indexBuffer,
                               float alpha = 1, int numTriangles = -1) = 0;
    // Gives up the program after a lost context (with a flush of the cache).
    virtual void restoreOnLostContext() = 0;
};

}  // namespace sceneextension::display::materials

/*
 * Draws indexed meshes with a pair of shaders, up to eight textures, a colour and an alpha. The
 * GPU program is fetched from the shared cache at the first draw and held until a shader changes
 * or the material is disposed, restored or destroyed. Each draw sets all its state again, so
 * setters only store values and ask for a redraw.
 */
#include "sceneextension/display/materials/StandardMaterial.h"

#include <stdexcept>

#include "platform/render/Redraw.h"
#include "platform/texture/ConcreteTexture.h"
#include "sceneextension/display/shaders/fragment/VertexColorFragmentShader.h"
#include "sceneextension/display/shaders/vertex/StandardVertexShader.h"

namespace sceneextension::display::materials {

using platform::render::ShaderStage;

namespace {
constexpr int VERTEX_STRIDE = 9;
constexpr int TEXTURE_SLOTS = 8;
}  // namespace

StandardMaterial::StandardMaterial(std::shared_ptr<shaders::IShader> vertexShader,
                                   std::shared_ptr<shaders::IShader> fragmentShader)
    : _vertexShader(vertexShader ? std::move(vertexShader) : std::make_shared<shaders::vertex::StandardVertexShader>()),
      _fragmentShader(fragmentShader ? std::move(fragmentShader)
                                     : std::make_shared<shaders::fragment::VertexColorFragmentShader>()) {
    setColor(0xFFFFFF);
}

StandardMaterial::~StandardMaterial() {
    if (_program) {
        // Releasing can throw std::logic_error, and an exception leaving a destructor would end
        // the process.
        try {
            releaseProgram(false);
        } catch (const std::logic_error&) {
        }
    }
}

void StandardMaterial::setAlpha(float alpha) {
    if (alpha != _alpha) _alpha = alpha, platform::render::Redraw::changed();
}

void StandardMaterial::setColor(uint32_t rgb) {
    // Bits above the low 24 are dropped. 0xFF8000 becomes 1, 128/255 (about 0.502) and 0; the
    // fourth component is filled in at each draw.
    _color = rgb & 0xFFFFFF;
    _colorConstant[0] = float((_color >> 16) & 0xFF) / 255.0f;
    _colorConstant[1] = float((_color >> 8) & 0xFF) / 255.0f;
    _colorConstant[2] = float(_color & 0xFF) / 255.0f;
    platform::render::Redraw::changed();
}

void StandardMaterial::setTextures(std::vector<std::shared_ptr<platform::texture::Texture>> textures) {
    _textures = std::move(textures);
    platform::render::Redraw::changed();
}

void StandardMaterial::releaseProgram(bool flush) {
    // The member is emptied before the cache is called, so the material no longer holds the
    // program even if the release throws.
    auto program = std::move(_program);
    _program.reset();
    if (program) shaders::ShaderProgramCache::releaseShaderProgram(program, flush);
}

void StandardMaterial::setVertexShader(std::shared_ptr<shaders::IShader> shader) {
    _vertexShader = std::move(shader);
    // The held program was linked from the old pair; giving it up makes the next draw fetch one
    // for the new pair.
    releaseProgram(false);
    platform::render::Redraw::changed();
}

void StandardMaterial::setFragmentShader(std::shared_ptr<shaders::IShader> shader) {
    _fragmentShader = std::move(shader);
    releaseProgram(false);
    platform::render::Redraw::changed();
}

void StandardMaterial::dispose() {
    // The shaders stay, so a later draw would fetch a program again.
    releaseProgram(false);
    _textures = {};
}

// drawTriangles does not compare the held program with the context, so this must run before the
// first draw in a new one.
void StandardMaterial::restoreOnLostContext() { releaseProgram(true); }

void StandardMaterial::drawTriangles(platform::render::IGpuContext& context, const float mvp[16],
                                     platform::render::GpuId vertexBuffer, platform::render::GpuId indexBuffer,
                                     float alpha, int numTriangles) {
    // Offsets and sizes in floats: position 0 to 2, colour 3 to 6, u v 7 and 8, which together
    // fill the stride of 9.
    context.setVertexBufferAt(0, vertexBuffer, 0, 3, VERTEX_STRIDE);
    context.setVertexBufferAt(1, vertexBuffer, 3, 4, VERTEX_STRIDE);
    context.setVertexBufferAt(2, vertexBuffer, 7, 2, VERTEX_STRIDE);
    if (!_program && _vertexShader && _fragmentShader)
        _program = shaders::ShaderProgramCache::getShaderProgram(context, *_vertexShader, *_fragmentShader);
    if (!_program) throw std::logic_error("A material draws only with both a vertex and a fragment shader");
    context.setProgram(_program->id());
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        const platform::texture::Texture* texture =
            size_t(slot) < _textures.size() ? _textures[size_t(slot)].get() : nullptr;
        const platform::texture::ConcreteTexture* root = texture ? texture->root() : nullptr;
        if (!root || root->gpuId() == 0) {
            // Slots without a usable texture are cleared, so nothing bound by an earlier draw
            // remains visible to this program.
            context.setTextureAt(slot, 0);
            continue;
        }
        // Linear, no mip maps; repeating where the size allows it (powers of two).
        bool repeat = platform::texture::ConcreteTexture::isPowerOfTwo(root->nativeWidth()) &&
                      platform::texture::ConcreteTexture::isPowerOfTwo(root->nativeHeight());
        context.setTextureAt(slot, root->gpuId(), platform::render::TextureSmoothing::Bilinear, repeat, false);
    }
    // The matrix rows take vertex registers 0 to 3, so the shader's own constants start at 4; in
    // the fragment stage the colour takes 0 and they start at 1.
    context.setProgramConstants(ShaderStage::Vertex, 0, mvp, 4);
    _vertexShader->setConstants(context, 4);
    // The two alphas multiply: 0.5 on the material and 0.5 for the draw give 0.25.
    _colorConstant[3] = _alpha * alpha;
    context.setProgramConstants(ShaderStage::Fragment, 0, _colorConstant, 1);
    _fragmentShader->setConstants(context, 1);
    context.drawTriangles(indexBuffer, 0, numTriangles);
}

}  // namespace sceneextension::display::materials

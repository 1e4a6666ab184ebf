/*
 * Ties one GPU context to one painter and turns a stage into a frame: the back buffer is sized and
 * cleared, the stage's tree fills the painter's batches, and finishing the painter draws what is
 * left of them. Construction makes the object and its context the current ones; destruction
 * withdraws each only while it is still the current one.
 */
#include "platform/render/Renderer.h"

#include "platform/render/CurrentContext.h"
#include "platform/render/GLContext.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/Redraw.h"
#include "platform/scene/Stage.h"
#include "platform/texture/ConcreteTexture.h"

namespace platform::render {
namespace {
Renderer* g_current = nullptr;
}

Renderer::Renderer(std::unique_ptr<IGpuContext> context) : _context(std::move(context)) {
    _painter = std::make_unique<Painter>(*_context);
    setCurrentContext(_context.get());
    g_current = this;
}

Renderer::~Renderer() {
    // The painter holds a reference to the context, so it goes while that context is alive and not
    // yet withdrawn.
    _painter.reset();
    // When a newer renderer has taken over, the end of this one leaves it in place.
    if (g_current == this) g_current = nullptr;
    if (currentContext() == _context.get()) setCurrentContext(nullptr);
}

std::unique_ptr<Renderer> Renderer::createGL() { return std::make_unique<Renderer>(std::make_unique<GLContext>()); }
std::unique_ptr<Renderer> Renderer::createHeadless() {
    return std::make_unique<Renderer>(std::make_unique<HeadlessContext>());
}
Renderer* Renderer::current() { return g_current; }

void Renderer::renderStage(scene::Stage& stage) {
    // Copied before any work, so the differences below cover this frame alone: 100 draw calls
    // before and 112 after give 12.
    RenderStats before = _context->stats();
    _context->configureBackBuffer(stage.viewPortWidth(), stage.viewPortHeight());
    uint32_t c = stage.color();
    _context->clear(float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f, 1.0f);
    _painter->begin(stage.stageWidth(), stage.stageHeight());
    stage.render(*_painter);
    // The last run is still batched here; without this it would be neither drawn nor counted
    // below.
    _painter->finish();
    const RenderStats& after = _context->stats();
    _frame.drawCalls = after.drawCalls - before.drawCalls;
    _frame.quads = after.quads - before.quads;
    _frame.triangles = after.triangles - before.triangles;
    _frame.textureUploads = after.textureUploads - before.textureUploads;
}

void Renderer::simulateContextLoss(scene::Stage* stage) {
    Redraw::changed();
    _context->loseContext();
    _context->recreate();
    // Textures return before the event goes out, so that listeners find them restored.
    texture::ConcreteTexture::restoreAll();
    dispatchEventWith(events::Event::CONTEXT3D_CREATE);
    if (stage) stage->broadcastEventWith(events::Event::CONTEXT3D_CREATE);
}

texture::BitmapData Renderer::screenshot() {
    _painter->finishQuadBatch();
    return _context->readBackBuffer();
}

bool Renderer::saveScreenshot(const std::string& path, std::string* error) {
    auto shot = screenshot();
    if (shot.empty()) {
        if (error) *error = path + ": nothing to save (no back buffer)";
        return false;
    }
    return shot.savePng(path, error);
}

}  // namespace platform::render

#pragma once
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/render/IGpuContext.h"
#include "platform/render/Painter.h"
#include "platform/texture/BitmapData.h"

namespace platform::scene {
class Stage;
}

namespace platform::render {

// The scene's drawing engine: owns the GPU context (GL or headless) and the
// painter, draws a stage once per frame, and announces "context3DCreate" after
// its context came back from a loss. The latest one made is current().
class Renderer : public events::EventDispatcher {
public:
    explicit Renderer(std::unique_ptr<IGpuContext> context);
    ~Renderer() override;

    // Over the GL context current on this thread.
    static std::unique_ptr<Renderer> createGL();
    // Draws nothing; counts as the GL one does.
    static std::unique_ptr<Renderer> createHeadless();
    static Renderer* current();

    IGpuContext& context() { return *_context; }
    Painter& painter() { return *_painter; }
    bool isHeadless() const { return _context->isHeadless(); }

    // Clears to the stage colour and draws the tree over the stage's view port.
    void renderStage(scene::Stage& stage);
    // Counters of the last renderStage.
    const RenderStats& frameStats() const { return _frame; }

    // As after a lost device: every GPU object goes, the context is made anew,
    // every live base texture is re-created and its restore action runs, then
    // "context3DCreate" goes to this renderer's listeners and (broadcast) to
    // the stage's tree when one is given.
    void simulateContextLoss(scene::Stage* stage = nullptr);

    // The back buffer as drawn so far (empty when headless).
    texture::BitmapData screenshot();
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);

private:
    std::unique_ptr<IGpuContext> _context;
    std::unique_ptr<Painter> _painter;
    RenderStats _frame;
};

}  // namespace platform::render

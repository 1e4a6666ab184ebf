#pragma once
#include <functional>
#include <memory>

#include "core/panels/Panel.h"
#include "core/ui/guiSystem/IGuiBuilder.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "zintaro/ui/ContentLayer.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace platform::scene {
class Stage;
}

namespace zintaro::game::panels {

// The base of every screen and popup of the game: three layers drawn in this
// order, the background (full-screen art, scaled to cover the stage and
// aligned to its bottom), the scrim layer (never scaled) and the content
// layer (the 480 x 740 design canvas, scaled to fit and centred); an optional
// dimming scrim; 0.5 s fades for showing and hiding; a per-frame render hook.
// The layers are fitted again on every resize of the stage the panel is on.
class BaseZintaroPanel : public core::panels::Panel {
public:
    static constexpr float SCRIM_ALPHA = 0.5f;

    explicit BaseZintaroPanel(core::app::IApplicationContext& context);
    ~BaseZintaroPanel() override;

    // Called every frame with the render interpolation factor; nothing here.
    virtual void renderView(double alpha) { (void)alpha; }
    // Releases the layers with everything in them and the scrim, then the
    // panel itself, and stops following the stage's size.
    void dispose() override;

    platform::scene::Sprite* backgroundLayer() const { return _backgroundLayer.get(); }
    platform::scene::Sprite* scrimLayer() const { return _scrimLayer.get(); }
    ui::ContentLayer* contentLayer() const { return _contentLayer.get(); }
    platform::scene::Image* scrim() const { return _scrim.get(); }

protected:
    // Fits the layers (and the scrim, when there is one) to the stage. Every
    // panel calls it once its content is built; derived panels call the base first.
    virtual void onResized(platform::events::Event* event = nullptr);
    // A black "whiteSquare32" image at alpha 0.5 the size of the scrim
    // dimensions, in the scrim layer.
    void createScrim();
    void removeScrim();
    // A design length in texture-set pixels.
    static float mri(double value);
    virtual bool doesPanelProcessBackButton() const { return false; }
    // Builds a layout of the package's layout folder ("goal.xml") from the
    // file cache into the container at the texture set's scale, its named
    // controls into `controls`. False, with one log line naming the file and
    // the fault, when the layout or the builder is missing.
    bool buildLayout(const std::string& file, platform::scene::DisplayObjectContainer& into,
                     core::ui::guiSystem::ControlDictionary* controls = nullptr);
    std::shared_ptr<core::panels::transition::IPanelTransition> createShowTransition() override;
    std::shared_ptr<core::panels::transition::IPanelTransition> createHideTransition() override;

    core::eventbus::IQovEventBus* eventBus() const { return _eventBus; }
    // The call wrapped for later (a tween's end, a delayed call, a timer): it
    // holds the panel weakly and does nothing once the panel is gone or disposed.
    std::function<void()> whileAlive(std::function<void()> call);

    std::shared_ptr<platform::scene::Sprite> _backgroundLayer;
    std::shared_ptr<platform::scene::Sprite> _scrimLayer;
    std::shared_ptr<ui::ContentLayer> _contentLayer;
    std::shared_ptr<platform::scene::Image> _scrim;

private:
    void onAddedToStage(platform::events::Event& event);
    void onStageResize(platform::events::Event& event);
    void followStage(platform::scene::Stage* stage);

    core::eventbus::IQovEventBus* _eventBus = nullptr;
    // The stage whose resizes the panel follows, while it lives.
    platform::scene::Stage* _stage = nullptr;
    std::weak_ptr<platform::scene::DisplayObject> _stageHandle;
    bool _stageShared = false;
};

}  // namespace zintaro::game::panels

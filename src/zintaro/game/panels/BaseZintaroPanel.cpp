/*
 * Sets up a panel's three layers, keeps them fitted to the stage, and offers helpers for the
 * scrim, layouts and deferred calls. Entering the stage makes followStage listen for its resizes,
 * leaving it or disposing ends that, and each resize goes through the virtual onResized. The fit
 * copies scales and offsets from the static GameProperties, so those must be up to date before
 * onResized runs. Entering the stage does not run a fit by itself.
 */
#include "zintaro/game/panels/BaseZintaroPanel.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "core/eventbus/IQovEventBus.h"
#include "platform/log/Log.h"
#include "platform/scene/Stage.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/panels/transition/AlphaAppearancePanelTransition.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::game::panels {

using gameplay::board::utils::GameProperties;
using platform::events::Event;

namespace {
constexpr std::string_view LOG = "panels";
constexpr const char* SCRIM_REGION = "whiteSquare32";
}  // namespace

BaseZintaroPanel::BaseZintaroPanel(core::app::IApplicationContext& context) : Panel(context) {
    _eventBus = context.getRealization<core::eventbus::IQovEventBus>();
    _contentLayer = std::make_shared<ui::ContentLayer>();
    _backgroundLayer = std::make_shared<platform::scene::Sprite>();
    _scrimLayer = std::make_shared<platform::scene::Sprite>();
    _contentLayer->setScale(float(GameProperties::ContentScaleFactor));
    _backgroundLayer->setScale(float(GameProperties::BackgroundScaleFactor));
    // Later children cover earlier ones, so the scrim dims the background but not the content.
    addChild(_backgroundLayer);
    addChild(_scrimLayer);
    addChild(_contentLayer);
    addEventListener(Event::ADDED_TO_STAGE, this, &BaseZintaroPanel::onAddedToStage);
    // A lambda cannot be named again for removal, so a key made from the panel and the number 1
    // stands for it; dispose must pass the same key.
    addEventListener(Event::REMOVED_FROM_STAGE, platform::events::ListenerKey::of(this, 1),
                     [this](Event&) { followStage(nullptr); });
}

BaseZintaroPanel::~BaseZintaroPanel() = default;

void BaseZintaroPanel::onAddedToStage(Event&) { followStage(stage()); }

void BaseZintaroPanel::followStage(platform::scene::Stage* next) {
    // Being told of the same stage twice changes nothing, so the resize listener is not added a
    // second time.
    if (_stage == next) return;
    if (_stage) {
        // A stage that was shared and is gone took its listeners with it.
        if (!_stageShared || !_stageHandle.expired())
            _stage->removeEventListener(Event::RESIZE, this, &BaseZintaroPanel::onStageResize);
    }
    _stage = next;
    _stageHandle.reset();
    if (_stage) {
        // The handle is empty for a stage that no shared pointer owns. _stageShared records which
        // case held at this moment, since an expired handle could later mean either a destroyed
        // stage or one that was never shared.
        _stageHandle = _stage->shared();
        _stageShared = !_stageHandle.expired();
        _stage->addEventListener(Event::RESIZE, this, &BaseZintaroPanel::onStageResize);
    }
}

void BaseZintaroPanel::onStageResize(Event& event) { onResized(&event); }

void BaseZintaroPanel::onResized(Event*) {
    // The offsets are stage pixels: a panel that scales itself (by 1 / the
    // texture-set index) places its layers in its own units.
    const double ownX = scaleX() != 0 ? scaleX() : 1, ownY = scaleY() != 0 ? scaleY() : 1;
    _contentLayer->setScale(float(GameProperties::ContentScaleFactor));
    // An offset of 60 stage pixels in a panel scaled by 0.5 becomes 120 of its own units, which is
    // 60 again on the stage. A scale of 0 was replaced by 1 above to keep the division valid.
    _contentLayer->setPosition(float(GameProperties::ContentPositionOffset.x / ownX),
                               float(GameProperties::ContentPositionOffset.y / ownY));
    _backgroundLayer->setScale(float(GameProperties::BackgroundScaleFactor));
    _backgroundLayer->setPosition(float(GameProperties::BackgroundPositionOffset.x / ownX),
                                  float(GameProperties::BackgroundPositionOffset.y / ownY));
    if (_scrim) {
        _scrim->setWidth(float(GameProperties::ScrimDimensions.x));
        _scrim->setHeight(float(GameProperties::ScrimDimensions.y));
    }
}

void BaseZintaroPanel::createScrim() {
    auto* textures = _context.getRealization<core::assets::textureManager::ITextureManager>();
    // A missing texture manager and a missing region both end as a null texture and take the same
    // path, so users of _scrim must test it for null.
    auto texture = textures ? textures->getTextureInAtlas(SCRIM_REGION) : nullptr;
    if (!texture) {
        platform::log::error(LOG, "panel " + name() + ": the scrim region \"" + SCRIM_REGION +
                                      "\" is in no loaded atlas; the panel has no scrim");
        return;
    }
    // Comes after the texture check, so a failed call leaves an earlier scrim in place, and a
    // successful one replaces it instead of stacking two.
    removeScrim();
    _scrim = utils::GameUtility::scrimImage(texture, GameProperties::ScrimDimensions.x, GameProperties::ScrimDimensions.y);
    _scrim->setAlpha(SCRIM_ALPHA);
    _scrimLayer->addChild(_scrim);
}

void BaseZintaroPanel::removeScrim() {
    if (!_scrim) return;
    // The tweens are looked up by the raw pointer, so this has to come before the reset.
    platform::tween::Juggler::main().killTweensOf(_scrim.get());
    _scrim->removeFromParent(true);
    _scrim.reset();
}

bool BaseZintaroPanel::buildLayout(const std::string& file, platform::scene::DisplayObjectContainer& into,
                                   core::ui::guiSystem::ControlDictionary* controls) {
    // Takes the named controls when the caller wants none of them, and is dropped on return.
    core::ui::guiSystem::ControlDictionary own;
    std::string error;
    if (core::ui::guiSystem::GuiLayout::build(_context, file, into, controls ? *controls : own,
                                              float(settings::AssetsList::resolutionIndex), &error))
        return true;
    platform::log::error(LOG, "panel " + name() + ": " + error);
    return false;
}

std::function<void()> BaseZintaroPanel::whileAlive(std::function<void()> call) {
    // The weak pointer does not prolong the panel's life while the call waits, but the lock keeps
    // it alive during the call. The isDisposed test covers a panel that is disposed yet still
    // referenced. The panel must already be owned by a shared_ptr here: wrapped in a constructor,
    // the call would never run.
    std::weak_ptr<platform::scene::DisplayObject> self = weak_from_this();
    return [this, self, call = std::move(call)] {
        if (auto alive = self.lock(); alive && !isDisposed()) call();
    };
}

float BaseZintaroPanel::mri(double value) { return settings::AssetsList::mri(value); }

// The flag is the only difference from createHideTransition: true for appearing, false for going
// away.
std::shared_ptr<core::panels::transition::IPanelTransition> BaseZintaroPanel::createShowTransition() {
    return std::make_shared<transition::AlphaAppearancePanelTransition>(true, this);
}

std::shared_ptr<core::panels::transition::IPanelTransition> BaseZintaroPanel::createHideTransition() {
    return std::make_shared<transition::AlphaAppearancePanelTransition>(false, this);
}

void BaseZintaroPanel::dispose() {
    if (isDisposed()) return;
    // Done first, so that no later resize reaches a panel whose layers are gone.
    followStage(nullptr);
    removeEventListener(Event::ADDED_TO_STAGE, this, &BaseZintaroPanel::onAddedToStage);
    removeEventListener(Event::REMOVED_FROM_STAGE, platform::events::ListenerKey::of(this, 1));
    if (_backgroundLayer) _backgroundLayer->removeFromParent(true);
    if (_contentLayer) _contentLayer->removeFromParent(true);
    // The scrim goes before its layer, so its tweens are stopped before the layer is released.
    removeScrim();
    if (_scrimLayer) _scrimLayer->removeFromParent(true);
    Panel::dispose();
    _eventBus = nullptr;
}

}  // namespace zintaro::game::panels

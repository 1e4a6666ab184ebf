/*
 * Runs one alpha tween on the panel and, when it ends, passes control to onComplete, which lets
 * the base class finish before the caller's callback. The transition must be owned by a
 * shared_ptr, since both steps get their hold on it from there.
 */
#include "zintaro/game/panels/transition/AlphaAppearancePanelTransition.h"

#include <memory>

#include "core/panels/events/PanelTransitionEvent.h"
#include "platform/scene/DisplayObject.h"
#include "platform/tween/Juggler.h"

namespace zintaro::game::panels::transition {

using core::panels::events::PanelTransitionEvent;

AlphaAppearancePanelTransition::AlphaAppearancePanelTransition(bool isShow, core::panels::IPanel* panel,
                                                               double duration, std::function<void()> onComplete)
    : BasePanelTransition(std::make_unique<PanelTransitionEvent>(isShow ? PanelTransitionEvent::PANEL_SHOW_TRANSITION_FINISHED
                                                                        : PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED),
                          panel),
      _isShow(isShow),
      _duration(duration),
      _onComplete(std::move(onComplete)) {}

void AlphaAppearancePanelTransition::start() {
    auto* object = dynamic_cast<platform::scene::DisplayObject*>(_panel);
    // A panel that is no display object, or is already disposed, gets no fade, and neither the
    // finish step nor the callback follows.
    if (!object || object->isDisposed()) return;
    auto& juggler = platform::tween::Juggler::main();
    // This has to come before the new tween is made, or it would stop that one too.
    juggler.killTweensOf(object);
    object->setAlpha(_isShow ? 0.f : 1.f);
    // The tween holds only a weak reference, so a transition released in mid-fade is not kept
    // alive and its completion does nothing.
    std::weak_ptr<BasePanelTransition> self = weak_from_this();
    auto tween = juggler.tween(object, _duration);
    tween->animate("alpha", _isShow ? 1.0 : 0.0);
    tween->onComplete([self] {
        if (auto transition = std::static_pointer_cast<AlphaAppearancePanelTransition>(self.lock())) transition->onComplete();
    });
}

void AlphaAppearancePanelTransition::onComplete() {
    // The finish event may end in the panel's disposal, which drops this transition.
    auto keep = shared_from_this();
    BasePanelTransition::onComplete();
    if (_onComplete) {
        auto callback = _onComplete;
        callback();
    }
}

}  // namespace zintaro::game::panels::transition

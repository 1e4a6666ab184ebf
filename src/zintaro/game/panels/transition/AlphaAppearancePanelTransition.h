#pragma once
#include <functional>

#include "core/panels/transition/BasePanelTransition.h"

namespace zintaro::game::panels::transition {

// The fade of the game's panels: a show sets the panel's alpha to 0 and tweens
// it to 1, a hide sets it to 1 and tweens it to 0, over the duration on the
// animation clock with the default ease. Starting stops every other tween of
// the panel (an unfinished earlier fade never completes). At the end the
// finish event goes out ("event.panel.showTransitionFinished" or
// "event.panel.hideTransitionFinished"), then the callback runs.
class AlphaAppearancePanelTransition : public core::panels::transition::BasePanelTransition {
public:
    static constexpr double DEFAULT_DURATION = 0.5;

    AlphaAppearancePanelTransition(bool isShow, core::panels::IPanel* panel, double duration = DEFAULT_DURATION,
                                   std::function<void()> onComplete = nullptr);

    void start() override;
    bool isShow() const { return _isShow; }
    double duration() const { return _duration; }

protected:
    void onComplete() override;

private:
    bool _isShow;
    double _duration;
    std::function<void()> _onComplete;
};

}  // namespace zintaro::game::panels::transition

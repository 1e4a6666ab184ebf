#pragma once
#include <memory>

#include "zintaro/gameplay/view/board/enviroment/BaseEnviromentView.h"

namespace core::app {
class IApplicationContext;
}
namespace zintaro::gameplay::board::grid {
class IceEnviroment;
}
namespace zintaro::gameplay::view::effects {
class EffectsManager;
class SimpleAnimatedSprite;
}  // namespace zintaro::gameplay::view::effects

namespace zintaro::gameplay::view::board::enviroment {

// A liana seed. The view itself draws nothing: its looping root animation
// lives in the effects layer (advanced by logic ticks), four cells wide,
// started at a random frame of the cosmetic stream.
class IceEnviromentView : public BaseEnviromentView {
public:
    static constexpr double SIZE_IN_CELLS = 4;

    IceEnviromentView(::core::app::IApplicationContext* context, ::zintaro::gameplay::board::grid::IceEnviroment* seed)
        : _context(context), _seed(seed) {}
    void initialize() override;
    void dispose() override;
    effects::SimpleAnimatedSprite* animation() const { return _animation.get(); }

private:
    ::core::app::IApplicationContext* _context;
    ::zintaro::gameplay::board::grid::IceEnviroment* _seed;
    std::shared_ptr<effects::SimpleAnimatedSprite> _animation;
    std::weak_ptr<effects::EffectsManager> _owner;
};

}  // namespace zintaro::gameplay::view::board::enviroment

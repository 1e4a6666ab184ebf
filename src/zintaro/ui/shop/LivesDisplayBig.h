#pragma once
// The large lives display of the lives popup: the same reading as the lives
// display (" lots" with "∞", " full", or the time to the next life), refreshed
// once a second, on a darkened wide plate with the heart at its upper left; it
// has no button, pulse or touch handling. Built at the texture set's scale,
// centred on its origin, drawn at 0.86 unless its screen scales it otherwise.
#include <memory>

#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"

namespace core::app {
class IApplicationContext;
}
namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::ui::shop {

class LivesDisplayBig : public platform::scene::Sprite {
public:
    static constexpr float SCALE = 0.86f;
    static constexpr float HEART_SCALE = 0.6f;
    static constexpr float BACK_ALPHA = 0.4f;
    static constexpr int64_t UPDATE_MS = 1000;

    LivesDisplayBig();
    ~LivesDisplayBig() override;

    void initialize(core::app::IApplicationContext& context);
    void update();

    core::ui::components::textfield::QovTextField* countdownText() const { return _countdownText.get(); }
    core::ui::components::textfield::QovTextField* numLivesLeftText() const { return _numLivesLeftText.get(); }
    platform::scene::TextField* infinityText() const { return _infinityText.get(); }

    void dispose() override;

private:
    std::shared_ptr<core::ui::components::textfield::QovTextField> _countdownText, _numLivesLeftText;
    std::shared_ptr<platform::scene::TextField> _infinityText;
    platform::runtime::LoopQueue* _timerQueue = nullptr;
    platform::runtime::LoopQueue::Token _gameTimer = 0;
};

}  // namespace zintaro::ui::shop

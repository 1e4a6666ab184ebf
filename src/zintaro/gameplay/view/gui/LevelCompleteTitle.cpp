/*
 * Slides a localised text banner to the middle of a 480 by 740 layout area, holds it there among
 * star bursts, then slides it out to the right. Construction starts the whole sequence: one tween
 * on the text at once, and two delayed calls that lead to bursts() and flyOut(). The banner
 * announces its end on the event bus as the exit begins, not when it finishes. Both dispose() and
 * the destructor go through stop(), which cancels whatever is still pending.
 */
#include "zintaro/gameplay/view/gui/LevelCompleteTitle.h"

#include <string>

#include "core/eventbus/IQovEventBus.h"
#include "core/localization/ILocalizationManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/tween/Juggler.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"
#include "zintaro/utils/GameRandom.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::gameplay::view::gui {

using ::core::ui::components::textfield::QovTextField;
using platform::tween::Juggler;

namespace {
// Tell the two pending calls apart under one owner identity, so that scheduling the second does
// not share a key with the first.
enum : uint64_t { BURST_CALL = 1, FLY_OUT_CALL = 2 };
}

LevelCompleteTitle::LevelCompleteTitle(::core::localization::ILocalizationManager* localization,
                                       ::core::sounds::ISoundManager* sound, ::core::eventbus::IQovEventBus* bus)
    : _localizationManager(localization), _soundManager(sound), _qovEventBus(bus) {
    setTouchable(false);
    std::string text = _localizationManager ? _localizationManager->getString("levelCompleted").value_or("") : "";
    text = zintaro::utils::LocalizationUtils::expandLineBreaks(text);
    _messageText = std::make_shared<QovTextField>(HudSpace::mri(600), HudSpace::mri(160), text, "berlin-sans-demi-yellow",
                                                  HudSpace::mri(65), 0xFFFFFF);
    _messageText->setHAlign("center");
    _messageText->setVAlign("center");
    // A text of more lines than the box holds at 65 shrinks to fit rather than losing lines.
    _messageText->setAutoScale(true);
    _messageText->setTouchable(false);
    _messageText->setPosition(HudSpace::mri(-500), (HudSpace::mri(740) - _messageText->height()) / 2);
    addChild(_messageText);
    // The box is wider than the area, so its resting x is negative: a width of 600 gives (480 -
    // 600) / 2 = -60, which puts the centred text in the middle.
    Juggler::main()
        .tween(_messageText, FLY_TIME)
        ->animate("x", (HudSpace::mri(480) - _messageText->width()) / 2);
    bursts();
    if (_soundManager) _soundManager->playSound("levelCompleteAppear");

    // The rest of the timeline counts from now.
    const void* self = platform::tween::TweenTarget::identityOf(this);
    auto& clock = Juggler::main();
    // The callbacks hold a bare this and therefore depend on stop() removing them by the same
    // identity before the object is gone.
    clock.delayedCall(FLY_TIME, platform::events::ListenerKey::of(self, BURST_CALL), [this] { bursts(); });
    clock.delayedCall(FLY_TIME + HOLD_TIME, platform::events::ListenerKey::of(self, FLY_OUT_CALL), [this] { flyOut(); });
}

LevelCompleteTitle::~LevelCompleteTitle() { stop(); }

void LevelCompleteTitle::bursts() {
    if (isDisposed()) return;
    auto& random = zintaro::utils::GameRandom::cosmetic();
    for (int i = 0; i < BURSTS; ++i) {
        const float x = float(random.next01() * HudSpace::mri(480));
        const float y = float(random.next01() * HudSpace::mri(740));
        HudSpace::bigStarsIn(*this, x, y);
    }
}

void LevelCompleteTitle::flyOut() {
    if (isDisposed() || _sent) return;
    // Set before the dispatch, so a listener that leads back here cannot cause a second
    // announcement.
    _sent = true;
    if (_qovEventBus) {
        ::zintaro::gameplay::board::events::GameEvent done(::zintaro::gameplay::board::events::GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED);
        _qovEventBus->dispatchSceneEvent(done);
    }
    // A listener may have disposed the banner during the dispatch, so its state is checked again
    // before the text is used.
    if (isDisposed() || !_messageText) return;
    std::weak_ptr<platform::scene::DisplayObject> self = weak_from_this();
    Juggler::main()
        .tween(_messageText, FLY_TIME)
        ->animate("x", HudSpace::mri(480) + _messageText->width() + HudSpace::mri(100))
        .onComplete([self] {
            if (auto keep = self.lock(); keep && !keep->isDisposed()) keep->setVisible(false);
        });
}

void LevelCompleteTitle::stop() {
    auto& clock = Juggler::main();
    // Tweens are registered on the text and delayed calls on the banner, hence the two different
    // targets.
    if (_messageText) clock.killTweensOf(_messageText.get());
    clock.killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
}

void LevelCompleteTitle::dispose() {
    if (isDisposed()) return;
    // Must come before the text is released, because stop() needs it to find the tweens.
    stop();
    if (_messageText) _messageText->removeFromParent(true);
    _messageText.reset();
    _localizationManager = nullptr;
    _soundManager = nullptr;
    _qovEventBus = nullptr;
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::gui

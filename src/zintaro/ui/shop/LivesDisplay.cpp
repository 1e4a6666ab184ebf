/*
 * Shows the player's lives and the time to the next one, refreshed by a repeating timer.
 * initialize() builds the pieces, centres them and starts the timer; each update() takes a Reading
 * from the player data and turns it into texts, visibility and the pulse of the "+" button. The
 * pulse is a chain of tweens in which each one starts the next for as long as
 * _isGetLivesButtonTweening is set. Timer and tween callbacks hold a bare pointer to the widget,
 * so they have to be cancelled before it goes away.
 */
#include "zintaro/ui/shop/LivesDisplay.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/utils/GameUtility.h"

namespace zintaro::ui::shop {

namespace {
using core::ui::components::textfield::QovTextField;
using game::settings::AssetsList;
using game::settings::DataAccessor;
using platform::tween::Juggler;
constexpr auto mri = &game::settings::AssetsList::mri;
// Where the texts sit on the heart and the bar (1x units).
constexpr double TEXT_X = 30, TEXT_WIDTH = 110;
}  // namespace

LivesDisplay::LivesDisplay() { setName("livesDisplay"); }

LivesDisplay::~LivesDisplay() {
    // A token of 0 means that no timer runs, either because initialize() was never called or
    // because dispose() has cleared it.
    if (_timerQueue && _gameTimer) _timerQueue->clearTimer(_gameTimer);
}

void LivesDisplay::initialize(core::app::IApplicationContext& context) {
    _panelManager = context.getRealization<core::panels::panelManager::IPanelManager>();
    auto* textures = context.getRealization<core::assets::textureManager::ITextureManager>();
    // Logs a missing region and returns null; the callers then leave that image or button out, and
    // the rest of the widget is still built.
    const auto region = [textures](const char* name) {
        auto texture = textures ? textures->getTextureInAtlas(name) : nullptr;
        if (!texture) platform::log::error("shop", std::string("the lives display's region \"") + name + "\" is in no loaded atlas");
        return texture;
    };
    setScale(SCALE);

    // These sizes stand in when the bar's art is missing, because the texts and the button are
    // placed by them either way.
    float barWidth = mri(160), barHeight = mri(44);
    if (auto back = region("livesDisplayCountdownBack")) {
        _countdownBack = std::make_shared<platform::scene::Image>(back);
        barWidth = back->frameWidth();
        barHeight = back->frameHeight();
        _countdownBack->setPivotY(barHeight / 2);
        addChild(_countdownBack);
    }
    float heartWidth = mri(46), heartHeight = mri(41);
    if (auto heart = region("heartIcon")) {
        _heartBody = std::make_shared<platform::scene::Image>(heart);
        _heartBody->setScale(HEART_SCALE);
        // The pivot is in the unscaled units of the texture, so it takes the full frame size and
        // not the scaled one. It puts the heart's centre on the origin, at the left end of the
        // bar.
        _heartBody->setPivotX(heart->frameWidth() / 2);
        _heartBody->setPivotY(heart->frameHeight() / 2);
        // The number is a sibling of the heart and not its child, so the heart's scale has to be
        // worked into the text box: a frame 100 wide gives a box 46 wide.
        heartWidth = heart->frameWidth() * HEART_SCALE;
        heartHeight = heart->frameHeight() * HEART_SCALE;
        addChild(_heartBody);
    }
    _countdownText = std::make_shared<QovTextField>(mri(TEXT_WIDTH), barHeight, "", "berlin-sans-demi-white", mri(24));
    _countdownText->setHAlign("left");
    // Leaves room for the right half of the heart: with the fallback width of 46 it reaches 23
    // units from the origin, and the text starts at 30.
    _countdownText->setX(mri(TEXT_X));
    _countdownText->setY(-barHeight / 2);
    _countdownText->setTouchable(false);
    addChild(_countdownText);

    _numLivesLeftText = std::make_shared<QovTextField>(heartWidth, heartHeight, "", "berlin-sans-demi-white", mri(26));
    _numLivesLeftText->setX(-heartWidth / 2);
    _numLivesLeftText->setY(-heartHeight / 2);
    _numLivesLeftText->setTouchable(false);
    addChild(_numLivesLeftText);

    // Lies in the same box as the number of lives; update() shows one or the other.
    _infinityText = std::make_shared<platform::scene::TextField>(heartWidth, heartHeight, "\u221e", "Helvetica", mri(28),
                                                                 0xFFFFFF, true);
    _infinityText->setX(-heartWidth / 2);
    _infinityText->setY(-heartHeight / 2);
    _infinityText->setTouchable(false);
    _infinityText->setVisible(false);
    addChild(_infinityText);

    if (auto up = region("livesDisplay_plusButton_up")) {
        _getLivesButton = std::make_shared<platform::scene::Button>(up, "", region("livesDisplay_plusButton_down"));
        _getLivesButton->setName("getLivesButton");
        // A centred pivot makes the pulse grow and shrink the button around its middle instead of
        // its corner.
        _getLivesButton->setPivotX(up->frameWidth() / 2);
        _getLivesButton->setPivotY(up->frameHeight() / 2);
        _getLivesButton->setScale(BUTTON_SCALE);
        _getLivesButton->setX(barWidth);
        addChild(_getLivesButton);
    }

    // The widget is centred on its origin (the screens place it by its centre).
    const platform::scene::Rectangle extent = getBounds(this);
    // The bounds are in the widget's own coordinates, so SCALE plays no part. If the content runs
    // from -23 to 183, its centre is 80 and each child moves by -80. This must follow the last
    // addChild, or a later child would miss the shift.
    const float shift = -(extent.x + extent.width / 2);
    for (int i = 0; i < numChildren(); ++i) getChildAt(i)->setX(getChildAt(i)->x() + shift);

    _timerQueue = &platform::runtime::LoopQueue::main();
    _gameTimer = _timerQueue->setInterval(UPDATE_MS, [this] { update(); });
    // The timer first fires after a full interval, so the texts are filled here at once.
    update();
    addEventListener(platform::scene::TouchEvent::TOUCH, this, &LivesDisplay::onTouch);
}

// Shared with the large lives display, so both show the same values. For infinite lives it returns
// early and leaves lives at 0, so a caller must test infinite before it treats 0 as "none left".
LivesDisplay::Reading LivesDisplay::read(const game::settings::PlayerData& player) {
    Reading reading;
    if (player.hasInfiniteLives()) {
        reading.infinite = true;
        reading.countdown = LOTS_TEXT;
        return reading;
    }
    reading.lives = player.getNumLivesLeft();
    reading.countdown = reading.lives >= gameplay::board::utils::GameProperties::MAX_LIVES
                            ? std::string(FULL_TEXT)
                            : utils::GameUtility::millisecondsToTime(player.getTimeUntilNextLife());
    return reading;
}

void LivesDisplay::update() {
    auto* player = DataAccessor::instance().playerData();
    // Without player data the widget keeps what it last showed.
    if (!player) return;
    const Reading reading = read(*player);
    _countdownText->setText(reading.countdown);
    _infinityText->setVisible(reading.infinite);
    _numLivesLeftText->setVisible(!reading.infinite);
    if (reading.infinite) {
        if (_getLivesButton) _getLivesButton->setVisible(false);
        return;
    }
    const int lives = reading.lives;
    if (_getLivesButton) _getLivesButton->setVisible(lives == 0);
    if (lives < gameplay::board::utils::GameProperties::MAX_LIVES) {
        // This runs on each tick, and the flag keeps a second chain of tweens from starting beside
        // the one already running.
        if (lives == 0 && !_isGetLivesButtonTweening) startPulse();
        if (lives > 0 && _isGetLivesButtonTweening) stopPulse();
    }
    _numLivesLeftText->setText(std::to_string(lives));
}

void LivesDisplay::startPulse() {
    if (!_getLivesButton) return;
    _isGetLivesButtonTweening = true;
    pulse(true);
}

// Plays one half of the pulse and then calls itself for the other half: from the resting 1.1 up to
// 1.2 in 0.3 seconds, down to 1.0 in the next 0.3, up again, and so on. The check at the top is
// what ends the chain.
void LivesDisplay::pulse(bool up) {
    if (!_isGetLivesButtonTweening || !_getLivesButton) return;
    auto tween = Juggler::main().tween(_getLivesButton, PULSE_SECONDS,
                                       up ? platform::tween::Ease::SINE_OUT : platform::tween::Ease::SINE_IN);
    tween->animate("scale", up ? PULSE_SCALE : PULSE_LOW_SCALE);
    tween->onComplete([this, up] { pulse(!up); });
}

void LivesDisplay::stopPulse() {
    // Cleared first, so that a pulse() call arriving after this point returns without starting a
    // new tween.
    _isGetLivesButtonTweening = false;
    if (!_getLivesButton) return;
    Juggler::main().killTweensOf(_getLivesButton.get());
    // The killed tween may have left the button at any size between 1.0 and 1.2, so the resting
    // scale is put back.
    _getLivesButton->setScale(BUTTON_SCALE);
}

void LivesDisplay::onTouch(platform::events::Event& event) {
    auto& touch = static_cast<platform::scene::TouchEvent&>(event);
    if (!touch.getTouch(this, platform::scene::TouchPhase::Began)) return;
    // The whole widget is the touch area, but it reacts only while the button shows, which
    // update() allows at 0 lives without infinite lives.
    if (!_getLivesButton || !_getLivesButton->visible() || !_panelManager) return;
    _panelManager->open(game::settings::PanelNames::GET_LIVES_POPUP);
}

void LivesDisplay::dispose() {
    stopPulse();
    removeEventListener(platform::scene::TouchEvent::TOUCH, this, &LivesDisplay::onTouch);
    if (_timerQueue && _gameTimer) _timerQueue->clearTimer(_gameTimer);
    // Keeps the destructor from clearing the same token a second time.
    _gameTimer = 0;
    Sprite::dispose();
}

}  // namespace zintaro::ui::shop

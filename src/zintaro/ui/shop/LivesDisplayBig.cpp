/*
 * Draws the lives reading in a larger form, on a plate centred on the origin. initialize() places
 * each piece relative to that centre, so no shift is needed afterwards, and then starts a
 * repeating timer whose update() copies the reading into the texts. The reading comes from
 * LivesDisplay::read, so a change to its rules shows in both displays. The timer's callback holds
 * a bare pointer to the widget, and both dispose() and the destructor cancel it.
 */
#include "zintaro/ui/shop/LivesDisplayBig.h"

#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/ui/shop/LivesDisplay.h"
#include "zintaro/ui/shop/ShopArt.h"

namespace zintaro::ui::shop {

namespace {
using core::ui::components::textfield::QovTextField;
constexpr auto mri = &game::settings::AssetsList::mri;
constexpr const char* WHO = "the large lives display";
}  // namespace

LivesDisplayBig::LivesDisplayBig() { setName("livesDisplayBig"); }

LivesDisplayBig::~LivesDisplayBig() {
    // Needed when the widget is destroyed without dispose(), since the timer would otherwise call
    // update() on a dead object.
    if (_timerQueue && _gameTimer) _timerQueue->clearTimer(_gameTimer);
}

void LivesDisplayBig::initialize(core::app::IApplicationContext& context) {
    setScale(SCALE);
    // Used for the layout when the plate's art is missing; the heart and the texts are placed from
    // these sizes.
    float backWidth = mri(300), backHeight = mri(60);
    if (auto back = ShopArt::region(context, "roundRectWide", WHO)) {
        auto countdownBack = std::make_shared<platform::scene::Image>(back);
        backWidth = back->frameWidth();
        backHeight = back->frameHeight();
        countdownBack->setPivotX(backWidth / 2);
        countdownBack->setPivotY(backHeight / 2);
        countdownBack->setColor(0x000000);
        countdownBack->setAlpha(BACK_ALPHA);
        countdownBack->setTouchable(false);
        addChild(countdownBack);
    }
    // The heart's centre, in the plate's upper left.
    const float heartX = -backWidth / 2 + mri(34), heartY = -backHeight / 2 + mri(22);
    // With the fallback plate of 300 by 60 the heart's centre lies at (-116, -8) in 1x units. A
    // heart 54 high then spans -35 to 19 and stands 5 units above the plate's top edge at -30.
    float heartWidth = mri(60), heartHeight = mri(54);
    if (auto heart = ShopArt::region(context, "heartIcon", WHO)) {
        auto heartBody = std::make_shared<platform::scene::Image>(heart);
        heartBody->setScale(HEART_SCALE);
        heartBody->setPivotX(heart->frameWidth() / 2);
        heartBody->setPivotY(heart->frameHeight() / 2);
        heartBody->setPosition(heartX, heartY);
        heartBody->setTouchable(false);
        heartWidth = heart->frameWidth() * HEART_SCALE;
        heartHeight = heart->frameHeight() * HEART_SCALE;
        addChild(heartBody);
    }
    // Takes the right half of the plate: the box starts at the centre, x = 0, and is half the
    // plate wide.
    _countdownText = std::make_shared<QovTextField>(backWidth / 2, backHeight, "", "berlin-sans-demi-white", mri(26));
    _countdownText->setHAlign("left");
    _countdownText->setAlpha(0.8f);
    _countdownText->setPosition(0, -backHeight / 2);
    _countdownText->setTouchable(false);
    addChild(_countdownText);

    _numLivesLeftText = std::make_shared<QovTextField>(heartWidth, heartHeight, "", "berlin-sans-demi-white", mri(34));
    _numLivesLeftText->setAlpha(0.9f);
    // Texts are placed by their upper left corner, so half the box is taken off the heart's
    // centre: -116 becomes -146 for a heart 60 wide.
    _numLivesLeftText->setPosition(heartX - heartWidth / 2, heartY - heartHeight / 2);
    _numLivesLeftText->setTouchable(false);
    addChild(_numLivesLeftText);

    _infinityText = std::make_shared<platform::scene::TextField>(heartWidth, heartHeight, "\u221e", "Helvetica", mri(28),
                                                                 0xFFFFFF, true);
    _infinityText->setPosition(heartX - heartWidth / 2, heartY - heartHeight / 2);
    _infinityText->setTouchable(false);
    _infinityText->setVisible(false);
    addChild(_infinityText);

    _timerQueue = &platform::runtime::LoopQueue::main();
    _gameTimer = _timerQueue->setInterval(UPDATE_MS, [this] { update(); });
    // Fills the texts now instead of one interval later.
    update();
}

void LivesDisplayBig::update() {
    auto* player = game::settings::DataAccessor::instance().playerData();
    // initialize() creates the three texts together, so checking one covers them all, and a call
    // made before it does nothing.
    if (!player || !_countdownText) return;
    const LivesDisplay::Reading reading = LivesDisplay::read(*player);
    _countdownText->setText(reading.countdown);
    _infinityText->setVisible(reading.infinite);
    _numLivesLeftText->setVisible(!reading.infinite);
    // An infinite reading carries 0 lives, which must not be written as the number; the hidden
    // text keeps its old value.
    if (!reading.infinite) _numLivesLeftText->setText(std::to_string(reading.lives));
}

void LivesDisplayBig::dispose() {
    if (_timerQueue && _gameTimer) _timerQueue->clearTimer(_gameTimer);
    // The destructor tests this token, so the timer is not cleared twice.
    _gameTimer = 0;
    Sprite::dispose();
}

}  // namespace zintaro::ui::shop

/*
 * Shows a number on a plate and reacts to two board events with stars or flames. The constructor
 * subscribes at once, while the plate, flame layer and labels exist only after initialize(), so
 * the handlers and setMovesLeft() accept missing parts. Flames are borrowed from the current
 * effects manager and handed back through releaseFire(). destroy() takes the parts down and then
 * disposes the view, whereas dispose() alone ends the subscriptions and returns the flames.
 */
#include "zintaro/gameplay/view/gui/MovesCounterView.h"

#include <string>

#include "core/eventbus/IQovEventBus.h"
#include "core/localization/ILocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"

namespace zintaro::gameplay::view::gui {

using ::core::ui::components::textfield::QovTextField;
using ::zintaro::gameplay::board::events::GameEvent;

namespace {
constexpr const char* FONT = "berlin-sans-demi-small";
}

MovesCounterView::MovesCounterView(::core::assets::textureManager::ITextureManager* textures,
                                   ::core::localization::ILocalizationManager* localization,
                                   ::core::eventbus::IQovEventBus* bus)
    : _tm(textures), _localization(localization), _bus(bus) {
    subscribe(true);
}

MovesCounterView::~MovesCounterView() { subscribe(false); }

void MovesCounterView::subscribe(bool on) {
    // Makes repeated calls harmless: destroy(), dispose() and the destructor can all unsubscribe
    // in turn, and only the first one reaches the bus.
    if (!_bus || on == _subscribed) return;
    _subscribed = on;
    if (on) {
        _bus->addSceneEventListener(GameEvent::ADD_EXTRA_MOVES, this, &MovesCounterView::onExtraMoves);
        _bus->addSceneEventListener(GameEvent::ADD_MOVES_IN_FIRE_EFFECT, this, &MovesCounterView::onMovesOnFire);
    } else {
        _bus->removeSceneEventListener(GameEvent::ADD_EXTRA_MOVES, this, &MovesCounterView::onExtraMoves);
        _bus->removeSceneEventListener(GameEvent::ADD_MOVES_IN_FIRE_EFFECT, this, &MovesCounterView::onMovesOnFire);
    }
}

void MovesCounterView::initialize() {
    std::string header;
    if (_localization) header = _localization->getString("movesText").value_or("");
    // Created here but not added as a child, so it neither moves nor hides with the counter.
    _headerLabel = std::make_shared<QovTextField>(HudSpace::mri(150), HudSpace::mri(50), header, FONT, HudSpace::mri(18));
    _headerLabel->setHAlign("center");
    _headerLabel->alignPivot();
    _headerLabel->setTouchable(false);

    _plate = board::tiles::BaseTileView::regionImage(_tm, "moves_back");
    float plateWidth = 0, plateHeight = 0;
    if (_plate) {
        // With the pivot at the middle of the top edge, the plate is centred on x = 0 and hangs
        // down from y = 0, which the label and the star burst rely on.
        _plate->setPivotX(_plate->texture()->frameWidth() / 2);
        _plate->setPivotY(0);
        _plate->setScale(PLATE_SCALE);
        addChild(_plate);
        // Read after the scale is set, so the label's box follows the enlarged plate.
        plateWidth = _plate->width();
        plateHeight = _plate->height();
    }
    // Added between the plate and the label, so flames are drawn over the plate but under the
    // number.
    _fire = std::make_shared<platform::scene::Sprite>();
    addChild(_fire);

    _label = std::make_shared<QovTextField>(plateWidth, plateHeight, "0", FONT, HudSpace::mri(38));
    _label->setHAlign("center");
    _label->alignPivot("center", "top");
    _label->setTouchable(false);
    _label->setPosition(HudSpace::mri(3), HudSpace::mri(-5));
    addChild(_label);
}

void MovesCounterView::setMovesLeft(int n) {
    if (_label) _label->setText(std::to_string(n));
    if (n < 0) {
        setVisible(false);
        // The header lives outside this view and has to be hidden separately.
        if (_headerLabel) _headerLabel->setVisible(false);
    }
}

void MovesCounterView::onExtraMoves(platform::events::Event&) {
    if (isDisposed()) return;
    // The centre of the plate, in the counter's own coordinates.
    float y = 0;
    // The plate's pivot is on its top edge, so half its height is added to reach the centre.
    if (_plate) y = _plate->y() + _plate->height() / 2;
    HudSpace::starsAt(*this, 0, y);
}

void MovesCounterView::onMovesOnFire(platform::events::Event&) {
    if (isDisposed() || !_fire) return;
    auto* effects = effects::EffectsManager::current();
    if (!effects || effects->isDisposed()) return;
    auto fire = effects->createMovesOnFireEffect(0, 0);
    if (!fire) return;
    // Remembers which manager made the flame without keeping it alive, so that releaseFire()
    // returns the flame to that manager even if another has become current.
    _effects = effects->weak();
    _fire->addChild(fire);
    fire->setPosition(0, HudSpace::mri(16));
    // The frames of the 2x set are already twice as large: no further scale.
    _fires.push_back(std::move(fire));
}

void MovesCounterView::releaseFire() {
    // Flames go back to their manager before destroy() takes down the layer that holds them.
    for (auto& fire : _fires) effects::EffectsManager::releaseAnimation(_effects, fire.get());
    _fires.clear();
    _effects.reset();
}

void MovesCounterView::destroy() {
    subscribe(false);
    releaseFire();
    // The casts give the four different pointer types a common base, which the braced list needs.
    for (auto* part : {static_cast<platform::scene::DisplayObject*>(_label.get()),
                       static_cast<platform::scene::DisplayObject*>(_plate.get()),
                       static_cast<platform::scene::DisplayObject*>(_fire.get()),
                       static_cast<platform::scene::DisplayObject*>(_headerLabel.get())})
        if (part) part->removeFromParent(true);
    _label.reset();
    _plate.reset();
    _fire.reset();
    _headerLabel.reset();
    // The view may have been disposed already; the parts above are released in either case.
    if (!isDisposed()) {
        removeFromParent();
        dispose();
    }
}

void MovesCounterView::dispose() {
    if (isDisposed()) return;
    subscribe(false);
    releaseFire();
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::gui

/*
 * Shows a tile and plays its animations: squash, roll, shake, highlight, reshuffle, cage, liana
 * overlay and the ways it leaves the board. After initialize, tile events drive the view through
 * the table in listen, while renderView lets the tile's state act on it each frame. Movement is
 * mostly split between two nodes: the view carries the board position, and the body inside it is
 * scaled, turned and slid. Delayed work holds the view weakly, so it cannot keep it alive. The
 * view announces itself on the event bus when built and withdraws once, on dispose or destruction.
 */
#include "zintaro/gameplay/view/board/tiles/TileView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/TweenTarget.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/DelayDirectDamageParams.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/board/tiles/states/MovingState.h"
#include "zintaro/gameplay/board/tiles/states/TileStateEvent.h"
#include "zintaro/gameplay/view/board/tiles/TileColors.h"
#include "zintaro/gameplay/view/board/tiles/TileHighlightView.h"
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectType.h"

namespace zintaro::gameplay::view::board::tiles {

using model::tiles::TileEvent;
using platform::events::Event;
using platform::tween::Ease;
using platform::tween::Juggler;
using EffectType = effects::particles::ParticleEffectType;

namespace {
// Tags that tell apart the delayed calls of one view, so that a reshuffle can cancel its own
// pending call and leave a pending squash alone.
enum : uint64_t { SQUASH_CALL = 1, RESHUFFLE_SHOW_CALL = 2 };
constexpr double PI = std::numbers::pi;

platform::events::ListenerKey callKey(const void* owner, uint64_t tag) { return platform::events::ListenerKey::of(owner, tag); }
}  // namespace

TileView::TileView(::core::app::IApplicationContext* context) : _context(context) {
    if (_context) {
        _tm = _context->getRealization<::core::assets::textureManager::ITextureManager>();
        _bus = _context->getRealization<::core::eventbus::IQovEventBus>();
    }
    // Registration happens before a tile is set, so a receiver may meet a view whose tile() is
    // null.
    if (_bus) {
        model::base::ObjectUpdateEvent e(model::base::ObjectUpdateEvent::AddViewObject,
                                         static_cast<model::base::BaseObjectView*>(this), true);
        _bus->dispatchEvent(e);
        _registered = true;
    }
    _powerupView = std::make_shared<TilePowerupView>(this, _tm);
}

// Covers a view destroyed without dispose; after dispose the flag is already down and nothing is
// sent.
TileView::~TileView() { unregister(); }

void TileView::unregister() {
    if (!_registered || !_bus) return;
    // Lowered before the dispatch, so a nested call does not send a second removal.
    _registered = false;
    model::base::ObjectUpdateEvent e(model::base::ObjectUpdateEvent::RemoveViewObject,
                                     static_cast<model::base::BaseObjectView*>(this), true);
    _bus->dispatchEvent(e);
}

std::shared_ptr<TileView> TileView::self() { return std::static_pointer_cast<TileView>(shared()); }

// The raw pointer is handed out only while the weak reference says the tile still exists.
model::tiles::Tile* TileView::tile() const { return _tileRef.expired() ? nullptr : _tile; }

platform::events::EventDispatcher* TileView::tileEvents() const { return tile(); }

effects::EffectsManager* TileView::effectsManager() const { return effects::EffectsManager::current(); }

void TileView::keepTile(model::tiles::Tile* tile) {
    _tile = tile;
    _tileRef = tile ? tile->weakTile() : std::weak_ptr<model::tiles::Tile>();
}

void TileView::listen(bool on) {
    model::tiles::Tile* t = tile();
    // Without a live tile the flag stays as it is. Comparing it with the request makes repeated
    // calls harmless to the listener list, and one table serves both directions.
    if (!t || on == _listening) return;
    _listening = on;
    using H = void (TileView::*)(Event&);
    const std::pair<std::string_view, H> handlers[] = {
        {model::tiles::states::TileStateEvent::Pressed, &TileView::onPressed},
        {TileEvent::ANIMATE_TO_SMALL_TO_ACTIVATE, &TileView::onTooSmall},
        {TileEvent::BEGIN_MOVE_HORIZONTALLY, &TileView::onMoveHorizontally},
        {TileEvent::DISPOSED, &TileView::onTileDisposed},
        {TileEvent::UPDATE_POSITION, &TileView::onUpdatePosition},
        {TileEvent::UPDATE_BODY, &TileView::onUpdateBody},
        {TileEvent::HIGHLIGHT, &TileView::onHighlight},
        {TileEvent::ANIMATED_HIGHLIGHT, &TileView::onAnimatedHighlight},
        {TileEvent::TRIGGER_EFFECT_STATE_CHANGED, &TileView::onTriggerEffect},
        {TileEvent::CAGED, &TileView::onCaged},
        {TileEvent::UNCAGED, &TileView::onCaged},
        {TileEvent::ICED, &TileView::onIced},
        {TileEvent::UNICED, &TileView::onIced},
        {TileEvent::DELAYED_DIRECT_DAMAGE_VISUAL_EFFECTS, &TileView::onDelayedDamage},
        {TileEvent::RESHUFFLED, &TileView::onReshuffled},
        {TileEvent::HIDE_POWERUP_ICON, &TileView::onHidePowerupIcon},
    };
    bindToTile(handlers, on);
}

void TileView::initialize(model::tiles::Tile* tile) {
    keepTile(tile);
    if (!tile) return;
    // The icon view gets its tile first because updateBody asks it to refresh. The cage comes
    // after updateBody, since it is a child of the body and is scaled to its size. Listening
    // starts last, when the view is fully built.
    _powerupView->initialize(tile);
    updatePosition();
    updateBody();
    if (tile->properties().isCaged) onCageMe();
    if (tile->properties().isIced) addIceOverlay(false);
    listen(true);
}

void TileView::updatePosition() {
    if (model::tiles::Tile* t = tile()) setPosition(float(t->x()), float(t->y()));
}

std::shared_ptr<platform::scene::Image> TileView::createBodyImage() {
    model::tiles::Tile* t = tile();
    const int slot = t ? t->properties().colorID : 0;
    // The slot is translated for the level first: slot 2 shown as colour 5 gives "tile5_1".
    return regionImage(_tm, "tile" + std::to_string(TileColors::displayColor(slot)) + "_1");
}

void TileView::removeBodyImage() {
    if (!_bodyImage) return;
    Juggler::main().killTweensOf(_bodyImage.get());
    _bodyImage->removeFromParent(true);
    _bodyImage.reset();
}

void TileView::removeHighlightImage() {
    if (!_highlightImage) return;
    Juggler::main().killTweensOf(_highlightImage.get());
    _highlightImage->removeFromParent(true);
    _highlightImage.reset();
}

void TileView::addHighlightImageToBody() {
    // The old view may sit in the board view's layer: the new one takes its place there.
    platform::scene::DisplayObjectContainer* layer = _highlightImage ? _highlightImage->parent() : nullptr;
    // Read before the removal, after which the old view has no parent. If it was the last of five
    // children, at index 4, four remain and 4 is still a valid place to append.
    int index = layer ? layer->getChildIndex(_highlightImage.get()) : -1;
    removeHighlightImage();
    _highlightImage = std::make_shared<TileHighlightView>(this);
    _highlightImage->setTouchable(false);
    const float w = _bodyImage ? _bodyImage->width() : _bodyNormalWidth;
    const float h = _bodyImage ? _bodyImage->height() : _bodyNormalHeight;
    _highlightImage->initialize(int(w), int(h), _tm ? _tm->getTextureInAtlas("tileHighlight") : nullptr);
    // A rebuilt glow starts hidden, whatever the old one showed; a later highlight event turns it
    // on.
    _highlightImage->setVisible(false);
    _highlightImage->setPosition(x(), y());
    if (layer) layer->addChildAt(_highlightImage, std::min(index, layer->numChildren()));
}

void TileView::setBodyNormalWidthAndHeight() {
    if (!_body) return;
    // Measured in the body's own space, so a squash under way does not change the result.
    auto b = _body->getBounds(_body.get());
    _bodyNormalWidth = b.width;
    _bodyNormalHeight = b.height;
}

void TileView::updateBody() {
    model::tiles::Tile* t = tile();
    if (!t) return;
    const auto& p = t->properties();
    const double d = t->tileDiameter();
    // The model's grid sizes are sorted into long and short, and isVertical alone decides which
    // lies along x. For 2 by 1 with a cell of 40, a vertical tile is 40 wide and 80 high with its
    // centre at (20, 40); otherwise it is 80 by 40 with its centre at (40, 20).
    const double longSide = d * std::max(p.gridWidth, p.gridHeight);
    const double shortSide = d * std::min(p.gridWidth, p.gridHeight);
    const bool vertical = p.isVertical;
    _bodyCenterX = vertical ? shortSide / 2 : longSide / 2;
    _bodyCenterY = vertical ? longSide / 2 : shortSide / 2;
    // A cage inside the old body goes with it.
    if (_cageImage) Juggler::main().killTweensOf(_cageImage.get());
    _cageImage.reset();
    removeBodyImage();
    removeBody();
    _body = std::make_shared<platform::scene::Sprite>();
    // Equal position and pivot put the body's top-left at the view's origin, while scale and
    // rotation work about the centre.
    _body->setPosition(float(_bodyCenterX), float(_bodyCenterY));
    _body->setPivotX(float(_bodyCenterX));
    _body->setPivotY(float(_bodyCenterY));
    addChildAt(_body, 0);
    _bodyImage = createBodyImage();
    const double w = vertical ? shortSide : longSide, h = vertical ? longSide : shortSide;
    if (_bodyImage) {
        const auto* tex = _bodyImage->texture().get();
        _bodyImage->setScaleX(float(w / tex->frameWidth()));
        _bodyImage->setScaleY(float(h / tex->frameHeight()));
        // The pivot is in unscaled texture pixels and the position in body pixels, so the
        // picture's middle meets the body's middle at any texture size.
        _bodyImage->setPivotX(tex->frameWidth() / 2);
        _bodyImage->setPivotY(tex->frameHeight() / 2);
        _bodyImage->setPosition(float(w / 2), float(h / 2));
        _body->addChild(_bodyImage);
    }
    // Needed before the highlight is made, as its fallback size when there is no picture.
    _bodyNormalWidth = float(w);
    _bodyNormalHeight = float(h);
    addHighlightImageToBody();
    setBodyNormalWidthAndHeight();
    // A body without a picture has empty bounds, so the cell size is put back for the cage and the
    // icon view.
    if (!_bodyImage) _bodyNormalWidth = float(w), _bodyNormalHeight = float(h);
    _powerupView->updateBody(_bodyNormalWidth, _bodyNormalHeight);
}

void TileView::renderView(double factor) {
    model::tiles::Tile* t = tile();
    if (!t || t->destroyed() || isDisposed()) return;
    // Runs before the followers below, which copy this view's x and y, so they do not lag a frame
    // behind a move made by the state.
    t->renderState(this, factor);
    centreIceOverlay();
    if (_powerupView) _powerupView->renderView(factor);
    if (_highlightImage) _highlightImage->renderView(factor);
}

// --- events of the tile ---

void TileView::onPressed(Event&) { squash(); }

void TileView::squash() {
    if (!_body) return;
    // A squash still running would pull on the same scale, so it ends before the new one starts.
    Juggler::main().killTweensOf(_body.get());
    _body->setScale(float(SQUASH_SCALE));
    Juggler::main().tween(_body, SQUASH_TIME, Ease::QUART_OUT)->animate("scale", 1);
}

void TileView::onTooSmall(Event& e) {
    const double delay = e.data()["delay"].asNumber();
    std::weak_ptr<TileView> weak = self();
    // The key ties the call to this view, so dispose can cancel it; the weak pointer covers a view
    // that is gone by then.
    Juggler::main().delayedCall(delay, callKey(platform::tween::TweenTarget::identityOf(this), SQUASH_CALL), [weak] {
        auto v = weak.lock();
        if (v && !v->isDisposed()) v->squash();
    });
}

void TileView::onMoveHorizontally(Event& e) {
    if (!_body) return;
    Juggler::main().killTweensOf(_body.get());
    // Jumps to the angle sent with the event, and the tween then rolls the body back to upright.
    _body->setRotation(float(e.data()["rotation"].asNumber()));
    Juggler::main().tween(_body, ROLL_TIME)->animate("rotation", 0);
}

void TileView::onTileDisposed(Event&) {
    // A tile taken away without a hit leaves no picture behind; a clearing
    // animation under way finishes on its own.
    if (_leaving || !parent()) return;
    // Keeps the view alive when its parent held the last reference.
    auto keep = self();
    removeFromParent();
    dispose();
}

void TileView::onUpdatePosition(Event&) { updatePosition(); }
void TileView::onUpdateBody(Event&) { updateBody(); }

void TileView::onHighlight(Event&) {
    if (!_highlightImage) return;
    Juggler::main().killTweensOf(_highlightImage.get());
    model::tiles::Tile* t = tile();
    _highlightImage->setVisible(t && t->highlighted());
}

void TileView::onAnimatedHighlight(Event& e) {
    if (!_highlightImage) return;
    Juggler::main().killTweensOf(_highlightImage.get());
    _highlightImage->setVisible(true);
    // Visible but fully transparent, so nothing shows until the delay has passed and the fade
    // begins.
    _highlightImage->setAlpha(0);
    Juggler::main().tween(_highlightImage, HIGHLIGHT_FADE)->animate("alpha", 1).setDelay(e.data()["delay"].asNumber());
}

void TileView::onTriggerEffect(Event&) {
    if (!_bodyImage) return;
    // Any shake is stopped and the picture set straight before the flag is read, so switching the
    // effect off leaves no tilt.
    Juggler::main().killTweensOf(_bodyImage.get());
    _bodyImage->setRotation(0);
    model::tiles::Tile* t = tile();
    if (t && t->triggerEffect()) startShake();
}

// One round of the shake: out to PI / 25, about 7 degrees, then back through 0 to the same angle
// on the other side. When the second half ends it calls startShake again, and so goes on until the
// tile's flag drops.
void TileView::startShake() {
    if (!_bodyImage) return;
    std::weak_ptr<platform::scene::Image> image = _bodyImage;
    std::weak_ptr<TileView> weak = self();
    auto back = std::make_shared<platform::tween::Tween>(platform::tween::TweenTarget::of(_bodyImage), SHAKE_BACK,
                                                         Ease::ROUGH);
    back->animate("rotation", -PI / 25).onComplete([weak, image] {
        auto v = weak.lock();
        auto img = image.lock();
        model::tiles::Tile* t = v ? v->tile() : nullptr;
        // Comparing the picture with the current one ends the loop when updateBody has replaced
        // it; the new picture would otherwise be shaken on behalf of the old.
        if (v && img && img == v->_bodyImage && t && t->triggerEffect() && !v->isDisposed()) v->startShake();
    });
    Juggler::main().tween(_bodyImage, SHAKE_OUT, Ease::ROUGH)->animate("rotation", PI / 25).chain(back);
}

void TileView::onDelayedDamage(Event& e) {
    model::tiles::Tile* t = tile();
    if (!t) return;
    // Kept in the view because the pull reads it later and dispose releases it.
    _destroyParams = e.data()["params"];
    // Only a tile at strength 1 or less goes on to leave; at strength 2 the picture stays.
    if (t->properties().strength > 1) return;
    const double extra = e.data()["myExtraDelay"].asNumber();
    // Listeners of the event sent next may dispose this view or its tile, so the view is held here
    // and the tile is looked up again afterwards.
    auto keep = self();
    t->dispatchEventWith(TileEvent::ON_DELAYED_DAMAGE_EFFECTS, false, platform::data::Value::map({{"delay", extra}}));
    t = tile();
    // A caged tile stays on the board.
    if (!t || isDisposed() || t->properties().isCaged) return;
    auto* params = _destroyParams.as<model::tiles::DelayDirectDamageParams>();
    if (params && params->isDestroyByBlackHole) {
        blackHolePull();
        return;
    }
    // Cell and colour are copied now because the tile may be gone when the shrink ends. The black
    // hole path returns before this, so finishRemoval plays no break effect for it.
    _hasEffectPos = true;
    _effectCol = t->col();
    _effectRow = t->row();
    _effectColorID = t->properties().colorID;
    // Tells onTileDisposed to leave the view alone, so the model can drop the tile while the
    // animation plays on.
    _leaving = true;
    if (!_body) return;
    std::weak_ptr<TileView> weak = keep;
    Juggler::main()
        .tween(_body, SHRINK_TIME, Ease::QUAD_IN)
        ->animate("scale", SHRINK_SCALE)
        .setDelay(extra)
        .onComplete([weak] {
            if (auto v = weak.lock()) v->finishRemoval();
        });
}

void TileView::blackHolePull() {
    model::tiles::Tile* t = tile();
    auto* params = _destroyParams.as<model::tiles::DelayDirectDamageParams>();
    auto hole = params ? params->blackHoleTile.lock() : nullptr;
    if (!t || !_body) return;
    _leaving = true;
    const double d = t->tileDiameter();
    std::weak_ptr<TileView> weak = self();
    auto finish = [weak] {
        if (auto v = weak.lock()) v->finishRemoval();
    };
    auto& clock = Juggler::main();
    // If the hole is gone, the tile's own cell stands in for it, which leads to the plain timed
    // removal below.
    const int holeCol = hole ? hole->col() : t->col();
    const int holeRow = hole ? hole->row() : t->row();
    // One tween, so the slide and the squash share one rough curve and end together.
    if (t->col() != holeCol) {
        clock.tween(_body, PULL_TIME, Ease::ROUGH)
            ->animate("x", t->col() < holeCol ? d : 0)
            .animate("scaleY", 0.25)
            .onComplete(finish);
    } else if (t->row() != holeRow) {
        clock.tween(_body, PULL_TIME, Ease::ROUGH)
            ->animate("y", t->row() < holeRow ? d : 0)
            .animate("scaleX", 0.25)
            .onComplete(finish);
    } else {
        clock.delayedCall(PULL_TIME, finish);
        return;
    }
    // Turns the picture inside the body, so the slide and squash of the body keep their own axes.
    if (_bodyImage) clock.tween(_bodyImage, PULL_TURN_TIME, Ease::BACK_IN)->animate("rotation", PI / 4);
}

void TileView::finishRemoval() {
    if (isDisposed()) return;
    // Removal from the parent may drop the last reference, and dispose still has to run.
    auto keep = self();
    if (_hasEffectPos)
        if (auto* m = effectsManager()) m->tileBreakEffect(_effectCol, _effectRow, _effectColorID);
    removeFromParent();
    dispose();
}

void TileView::onReshuffled(Event&) {
    auto& clock = Juggler::main();
    // A second reshuffle starts over: the pending hide and the pending show of the first are both
    // dropped.
    clock.killTweensOf(this);
    const void* id = platform::tween::TweenTarget::identityOf(this);
    clock.killDelayedCallsTo(callKey(id, RESHUFFLE_SHOW_CALL));
    // Views further right and down hide later, in proportion to x + y, so the board empties as a
    // diagonal sweep.
    const double hideAt = RESHUFFLE_HIDE + double(x() + y()) * RESHUFFLE_HIDE_PER_PIXEL;
    // A tween of length 0 with a delay acts as a timed switch of the alpha.
    clock.tween(self(), 0)->animate("alpha", 0).setDelay(hideAt);
    std::weak_ptr<TileView> weak = self();
    clock.delayedCall(RESHUFFLE_SHOW, callKey(id, RESHUFFLE_SHOW_CALL), [weak] {
        if (auto v = weak.lock(); v && !v->isDisposed()) v->reshuffleShow();
    });
}

void TileView::reshuffleShow() {
    model::tiles::Tile* t = tile();
    if (!t) return;
    // The tile jumps to its target cell and the view follows at once, before the alpha is brought
    // back.
    t->GotoTargetPosition();
    updatePosition();
    auto& clock = Juggler::main();
    clock.killTweensOf(this);
    std::weak_ptr<TileView> weak = self();
    clock.tween(self(), 0)
        ->animate("alpha", 1)
        .setDelay(double(t->col() + t->row()) * RESHUFFLE_SHOW_PER_CELL)
        .onComplete([weak] {
            if (auto v = weak.lock()) v->centreIceOverlay();
        });
    centreIceOverlay();
}

void TileView::onHidePowerupIcon(Event&) {
    if (_powerupView) _powerupView->removePowerupIcon();
}

void TileView::onCaged(Event& e) { onChangeGagedStatus(e); }
void TileView::onIced(Event& e) { onChangeIcedStatus(e); }

void TileView::onChangeGagedStatus(Event&) {
    model::tiles::Tile* t = tile();
    if (!t) return;
    // Both cage events end here, and the tile's present flag decides, not the event's type.
    if (t->properties().isCaged) onCageMe();
    else uncageMe();
}

void TileView::onCageMe() {
    // A repeated call replaces the cage instead of stacking a second one.
    if (_cageImage) _cageImage->removeFromParent(true);
    _cageImage = regionImage(_tm, "tileCage");
    if (!_cageImage || !_body) return;
    const auto* tex = _cageImage->texture().get();
    _cageImage->setScaleX(_bodyNormalWidth / tex->frameWidth());
    _cageImage->setScaleY(_bodyNormalHeight / tex->frameHeight());
    // Directly above the picture, and below whatever else the body holds over it.
    int above = _bodyImage ? _body->getChildIndex(_bodyImage.get()) + 1 : _body->numChildren();
    _body->addChildAt(_cageImage, std::min(above, _body->numChildren()));
}

void TileView::uncageMe() {
    if (_highlightImage) {
        Juggler::main().killTweensOf(_highlightImage.get());
        _highlightImage->setVisible(false);
    }
    if (_cageImage) {
        _cageImage->removeFromParent(true);
        _cageImage.reset();
    }
    model::tiles::Tile* t = tile();
    if (auto* m = effectsManager(); m && t) m->obstacleBreakEffect(t->col(), t->row(), EffectType::CHAIN_BREAK);
}

void TileView::onChangeIcedStatus(Event& e) {
    model::tiles::Tile* t = tile();
    if (!t) return;
    if (t->properties().isIced) {
        // Without the entry in the event data this is false, and the overlay appears fully grown.
        addIceOverlay(e.data()["doAnimateEffects"].asBool(false));
        return;
    }
    if (_highlightImage) {
        Juggler::main().killTweensOf(_highlightImage.get());
        _highlightImage->setVisible(false);
    }
    removeIceOverlay();
    if (auto* m = effectsManager()) m->obstacleBreakEffect(t->col(), t->row(), EffectType::LIANA_BREAK);
}

void TileView::addIceOverlay(bool animate) {
    // An earlier overlay is returned first, so a tile has one at most.
    removeIceOverlay();
    auto* m = effectsManager();
    model::tiles::Tile* t = tile();
    if (!m || !t) return;
    _iceOverlay = m->createLianaGrowAnimation(0, 0);
    if (!_iceOverlay) return;
    _overlayOwner = m->weak();
    addChild(_iceOverlay);
    // The overlay has to stay after its last frame; removeIceOverlay turns this on again before
    // giving it back.
    _iceOverlay->setDeleteOnComplete(false);
    const double d = t->tileDiameter();
    _iceOverlay->setScaleX(float(d / _iceOverlay->texture()->frameWidth()));
    _iceOverlay->setScaleY(float(d / _iceOverlay->texture()->frameHeight()));
    centreIceOverlay();
    if (animate) {
        _iceOverlay->play();
    } else {
        // Frames count from 0, so of 12 frames the fully grown one is 11.
        _iceOverlay->setCurrentFrame(_iceOverlay->numFrames() - 1);
        _iceOverlay->pause();
    }
}

void TileView::removeIceOverlay() {
    if (!_iceOverlay) return;
    auto overlay = std::move(_iceOverlay);
    overlay->stop();
    overlay->setDeleteOnComplete(true);
    // The animation came from the manager and returns to it; if the manager is gone, the overlay
    // is just taken off and disposed.
    if (auto owner = _overlayOwner.lock()) owner->releaseAnimation(overlay.get());
    else overlay->removeFromParent(true);
    _overlayOwner.reset();
}

void TileView::centreIceOverlay() {
    if (!_iceOverlay) return;
    model::tiles::Tile* t = tile();
    // Without a tile the overlay goes to the view's origin.
    const double d = t ? t->tileDiameter() : 0;
    _iceOverlay->setPosition(float(d / 2), float(d / 2));
}

void TileView::dispose() {
    if (isDisposed()) return;
    // Holds the view through its own teardown, during which the bus and the tile's listener lists
    // let go of it.
    auto keep = shared();
    if (_cageImage) {
        Juggler::main().killTweensOf(_cageImage.get());
        _cageImage->removeFromParent(true);
        _cageImage.reset();
    }
    removeIceOverlay();
    removeBodyImage();
    removeHighlightImage();
    if (_powerupView) {
        _powerupView->removeFromParent(true);
        _powerupView.reset();
    }
    unregister();
    if (auto* params = _destroyParams.as<model::tiles::DelayDirectDamageParams>()) params->dispose();
    _destroyParams = {};
    // Must run while the tile is still known, because listen does nothing once tile() is null.
    listen(false);
    _tile = nullptr;
    _tileRef.reset();
    _context = nullptr;
    _tm = nullptr;
    auto& clock = Juggler::main();
    // Tweens and keyed delayed calls are registered separately, so both are cancelled; the body's
    // own tweens go with removeBody in the base disposal.
    clock.killTweensOf(this);
    clock.killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
    BaseTileView::dispose();
}

}  // namespace zintaro::gameplay::view::board::tiles

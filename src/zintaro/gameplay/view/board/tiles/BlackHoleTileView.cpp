/*
 * Draws a black hole tile according to the state of its model. A state event reaches
 * onStateChanged, which rebuilds the body, starts, tightens or drops the particle stream, and sets
 * the spin flag that renderView reads. The body is built in updateBody, which TileView::initialize
 * also reaches through the virtual call, so the first picture needs no state event. The stream
 * belongs to the particle container of an effects manager that is held only weakly, so it is given
 * back there if the manager still lives.
 */
#include "zintaro/gameplay/view/board/tiles/BlackHoleTileView.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Juggler.h"
#include "zintaro/gameplay/board/grid/GridProperties.h"
#include "zintaro/gameplay/board/tiles/BlackHoleState.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::board::tiles {

using model::tiles::BlackHoleState;
using model::grid::GridProperties;

void BlackHoleTileView::initialize(model::tiles::Tile* tile) {
    TileView::initialize(tile);
    // The flag keeps a repeated initialize from adding the same listener twice.
    if (tile && !_listeningHole) {
        tile->addEventListener(model::tiles::TileEvent::BLACK_HOLE_CHANGED_STATE, this, &BlackHoleTileView::onStateChanged);
        _listeningHole = true;
    }
}

int BlackHoleTileView::state() const {
    auto* hole = dynamic_cast<model::tiles::BlackHoleTile*>(tile());
    // A tile that is gone or is no black hole counts as invisible, so callers need no null check.
    return hole ? hole->currentState() : BlackHoleState::INVISIBLE_STATE;
}

std::shared_ptr<platform::scene::Image> BlackHoleTileView::createBodyImage() {
    const int s = state();
    const bool active = s == BlackHoleState::INACTIVE_STATE || s == BlackHoleState::ACTIVE_STATE;
    return regionImage(_tm, active ? "blackHoleActive" : "blackHoleInvisible");
}

void BlackHoleTileView::updateBody() {
    model::tiles::Tile* t = tile();
    if (!t) return;
    removeBodyImage();
    if (_backImage) _backImage->removeFromParent(true);
    _backImage.reset();
    removeBody();
    const float d = float(t->tileDiameter());
    _body = std::make_shared<platform::scene::Sprite>();
    _body->setPivotX(d / 2);
    _body->setPivotY(d / 2);
    // Position and pivot are equal, so the body scales and turns about the cell centre while its
    // top-left stays at the view's origin.
    _body->setPosition(d / 2, d / 2);
    addChildAt(_body, 0);
    auto place = [d](platform::scene::Image& image) {
        const auto* tex = image.texture().get();
        // The pivot is in texture pixels because it applies before the scale: a 50 pixel frame in
        // a 40 pixel cell gets pivot 25 and scale 0.8, and its middle lands at 20.
        image.setPivotX(tex->frameWidth() / 2);
        image.setPivotY(tex->frameHeight() / 2);
        image.setScaleX(d / tex->frameWidth());
        image.setScaleY(d / tex->frameHeight());
        image.setPosition(d / 2, d / 2);
    };
    // Added before the active picture, so it lies beneath. Entering ACTIVE_STATE does not rebuild
    // the body, so the pair made here stays on through that state.
    if (state() == BlackHoleState::INACTIVE_STATE) {
        _backImage = regionImage(_tm, "blackHoleInvisible");
        if (_backImage) {
            place(*_backImage);
            _body->addChild(_backImage);
        }
    }
    _bodyImage = createBodyImage();
    if (_bodyImage) {
        place(*_bodyImage);
        _body->addChild(_bodyImage);
    }
    // Set before the highlight is made, which falls back on these sizes when there is no picture;
    // the measured bounds replace them just after.
    _bodyNormalWidth = d;
    _bodyNormalHeight = d;
    addHighlightImageToBody();
    setBodyNormalWidthAndHeight();
    if (_powerupView) _powerupView->updateBody(_bodyNormalWidth, _bodyNormalHeight);
}

void BlackHoleTileView::removePrediction() {
    if (!_prediction) return;
    // Taken out of the member first, so the stream is handed back once even if this is called
    // again.
    auto p = std::move(_prediction);
    platform::tween::Juggler::main().killTweensOf(p.get());
    auto owner = _predictionOwner.lock();
    if (owner && owner->particles()) owner->particles()->releaseSystem(p.get());
    else p->removeFromParent(true);
    _predictionOwner.reset();
}

void BlackHoleTileView::onStateChanged(platform::events::Event&) {
    auto* hole = dynamic_cast<model::tiles::BlackHoleTile*>(tile());
    if (!hole) return;
    switch (hole->currentState()) {
        case BlackHoleState::INVISIBLE_STATE:
        case BlackHoleState::POST_ACTIVE_STATE:
            if (_prediction) {
                _prediction->stop();
                _prediction.reset();
                _predictionOwner.reset();
            }
            _spin = false;
            updateBody();
            break;
        case BlackHoleState::INACTIVE_STATE: {
            updateBody();
            const auto candidates = hole->stolenCandidates();
            // With nothing to take, the active picture is shown but no stream is started and _spin
            // keeps its value.
            if (candidates.empty()) break;
            removePrediction();
            auto* m = effectsManager();
            if (m && m->particles()) {
                _prediction = m->particles()->createBlackHolePrediction();
                _predictionOwner = m->weak();
            }
            if (_prediction) {
                const model::tiles::Tile* first = candidates.front();
                const double d = hole->tileDiameter();
                const double length = d * hole->properties().strength;
                // With a cell of 40, strength 3 and a first candidate to the right, s is 1 and
                // length 120: the emitter stands at cx + 120 and gravity is -360, back towards the
                // hole. For a candidate on the left both signs flip.
                const double cx = x() + GridProperties::LEFT_GAP + d / 2, cy = y() + GridProperties::TOP_GAP + d / 2;
                if (first->col() != hole->col()) {
                    const double s = first->col() >= hole->col() ? 1 : -1;
                    _prediction->setEmitterPosition(float(cx + s * length), float(cy));
                    _prediction->setGravityX(float(-PULL * s * length));
                } else if (first->row() != hole->row()) {
                    const double s = first->row() >= hole->row() ? 1 : -1;
                    _prediction->setEmitterPosition(float(cx), float(cy + s * length));
                    _prediction->setGravityY(float(-PULL * s * length));
                }
            }
            _spin = true;
            break;
        }
        // Works on the stream begun in INACTIVE_STATE; without one there is nothing to change, and
        // the body and spin carry on.
        case BlackHoleState::ACTIVE_STATE:
            if (_prediction) {
                _prediction->setEndSize(0);
                _prediction->setSpeed(500);
            }
            break;
        default:
            break;
    }
}

void BlackHoleTileView::renderView(double) {
    if (_spin && _bodyImage) _bodyImage->setRotation(_bodyImage->rotation() + float(SPIN_STEP));
}

void BlackHoleTileView::dispose() {
    if (isDisposed()) return;
    // Must come before TileView::dispose, which clears the tile that the listener is removed from.
    if (model::tiles::Tile* t = tile(); t && _listeningHole)
        t->removeEventListener(model::tiles::TileEvent::BLACK_HOLE_CHANGED_STATE, this, &BlackHoleTileView::onStateChanged);
    _listeningHole = false;
    removePrediction();
    TileView::dispose();
}

}  // namespace zintaro::gameplay::view::board::tiles

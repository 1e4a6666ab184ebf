/*
 * Shows the glass under a cell and keeps it in step with the model's strength. The constructor
 * does the whole setup: it takes the references, listens, places the view and builds the picture.
 * Afterwards the damage and body events lead back to updateBody, which starts from nothing each
 * time. Each use of the model goes through glass(), which yields null once the model is gone.
 */
#include "zintaro/gameplay/view/board/tiles/GlassSpaceView.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/tween/Juggler.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectType.h"

namespace zintaro::gameplay::view::board::tiles {

GlassSpaceView::GlassSpaceView(::core::app::IApplicationContext* context, model::tiles::GlassSpace* glass)
    : _glass(glass) {
    if (context) _tm = context->getRealization<::core::assets::textureManager::ITextureManager>();
    // Has to be set before listen, updatePosition and updateBody, which all reach the model
    // through glass(). The glass must already be owned by a shared_ptr, or the weak reference is
    // empty and the view stays blank.
    if (glass) _glassRef = glass->weak_from_this();
    listen(true);
    setTouchable(false);
    updatePosition();
    updateBody();
}

model::tiles::GlassSpace* GlassSpaceView::glass() const { return _glassRef.expired() ? nullptr : _glass; }

void GlassSpaceView::listen(bool on) {
    model::tiles::GlassSpace* g = glass();
    if (!g || on == _listening) return;
    _listening = on;
    if (on) {
        g->addEventListener(model::events::GameEvent::GLASS_SPACE_TAKE_DAMAGE, this, &GlassSpaceView::onTakeDamage);
        g->addEventListener(model::tiles::TileEvent::UPDATE_BODY, this, &GlassSpaceView::onUpdateBody);
    } else {
        g->removeEventListener(model::events::GameEvent::GLASS_SPACE_TAKE_DAMAGE, this, &GlassSpaceView::onTakeDamage);
        g->removeEventListener(model::tiles::TileEvent::UPDATE_BODY, this, &GlassSpaceView::onUpdateBody);
    }
}

void GlassSpaceView::updatePosition() {
    if (model::tiles::GlassSpace* g = glass())
        setPosition(float(g->col() * g->tileDiameter()), float(g->row() * g->tileDiameter()));
}

void GlassSpaceView::updateBody() {
    // removeBody does not know this member, so the picture is taken off and reset here; otherwise
    // a stale one would remain when the strength falls to 0.
    if (_bodyImage) {
        platform::tween::Juggler::main().killTweensOf(_bodyImage.get());
        _bodyImage->removeFromParent(true);
        _bodyImage.reset();
    }
    removeBody();
    model::tiles::GlassSpace* g = glass();
    if (!g || g->strength() <= 0) return;
    _bodyImage = regionImage(_tm, "glassSpace" + std::to_string(g->strength()));
    if (!_bodyImage) return;
    // For a cell of 40 the side is 38.8, the pivot 19.4 and the position 20, which leaves a margin
    // of 0.6 on each side.
    const double d = g->tileDiameter(), side = GLASS_SCALE * d;
    _body = std::make_shared<platform::scene::Sprite>();
    const auto* tex = _bodyImage->texture().get();
    _bodyImage->setScaleX(float(side / tex->frameWidth()));
    _bodyImage->setScaleY(float(side / tex->frameHeight()));
    _body->addChild(_bodyImage);
    _body->setPivotX(float(side / 2));
    _body->setPivotY(float(side / 2));
    _body->setPosition(float(d / 2), float(d / 2));
    addChild(_body);
}

void GlassSpaceView::onTakeDamage(platform::events::Event&) {
    model::tiles::GlassSpace* g = glass();
    if (!g) return;
    // The hit from 1 to 0 still bursts, and updateBody then leaves the cell without a picture.
    if (g->strength() >= 0)
        if (auto* m = effects::EffectsManager::current())
            m->obstacleBreakEffect(g->col(), g->row(), effects::particles::ParticleEffectType::GLASS_BREAK);
    updateBody();
}

void GlassSpaceView::onUpdateBody(platform::events::Event&) { updateBody(); }

void GlassSpaceView::dispose() {
    if (isDisposed()) return;
    // Comes before the references are cleared, since listen finds the model through them.
    listen(false);
    _glass = nullptr;
    _glassRef.reset();
    _tm = nullptr;
    if (_bodyImage) _bodyImage->removeFromParent(true);
    _bodyImage.reset();
    BaseTileView::dispose();
}

}  // namespace zintaro::gameplay::view::board::tiles

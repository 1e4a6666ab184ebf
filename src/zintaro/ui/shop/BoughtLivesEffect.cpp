/*
 * Scatters hearts and gives each one a growing tween, a shrinking tween chained to it and a slower
 * rise that runs alongside. The list keeps each heart until dispose(), even after its shrink has
 * removed it from the view, so that tweens still running can be stopped.
 */
#include "zintaro/ui/shop/BoughtLivesEffect.h"

#include "core/assets/textureManager/ITextureManager.h"
#include "platform/tween/Juggler.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::ui::shop {

namespace {
using platform::tween::Juggler;
constexpr float CENTRE_X = 240, CENTRE_Y = 370;
double random01() { return utils::GameRandom::cosmetic().next01(); }
}  // namespace

void BoughtLivesEffect::initialize(core::assets::textureManager::ITextureManager* textures, core::sounds::ISoundManager*) {
    _tm = textures;
    for (int i = 0; i < HEARTS; ++i) {
        // Truncation gives variant 0, 1 or 2; the cap covers a random value of exactly 1, which
        // would give 3.
        const int variant = std::min(int(random01() * 3), 2);
        auto texture = _tm ? _tm->getTextureInAtlas("heartEffectIcon" + std::to_string(variant)) : nullptr;
        const float x = CENTRE_X + float((0.5 - random01()) * 340);
        const float y = CENTRE_Y + float((0.5 - random01()) * 200);
        const double wait = random01() * 1.2;
        const double rise = 200 + 100 * random01();
        // The test comes after the random draws, so a heart uses the same five numbers with or
        // without its texture.
        if (!texture) continue;
        auto heart = std::make_shared<platform::scene::Image>(texture);
        heart->setPivotX(texture->frameWidth() / 2);
        heart->setPivotY(texture->frameHeight() / 2);
        heart->setX(x);
        heart->setY(y);
        heart->setAlpha(0);
        heart->setScale(0);
        addChild(heart);
        _heartImages.push_back(heart);
        // Later hearts grow larger, from 0.1 for the first to about 1.07 for the last.
        const double scale = 0.1 + double(i) / HEARTS;
        auto grow = Juggler::main().tween(heart, 0.8, platform::tween::Ease::QUAD_OUT);
        grow->animate("alpha", 0.7).animate("scale", scale).setDelay(wait);
        auto shrink = std::make_shared<platform::tween::Tween>(platform::tween::TweenTarget::of(heart), 2.0,
                                                               platform::tween::Ease::QUINT_IN);
        shrink->animate("alpha", 0).animate("scale", 0.4 * scale).setDelay(wait);
        // The weak pointer keeps the callback from holding the heart alive.
        std::weak_ptr<platform::scene::Image> weak = heart;
        shrink->onComplete([weak] {
            if (auto h = weak.lock()) {
                h->removeFromParent();
                h->dispose();
            }
        });
        grow->chain(shrink);
        // With the longest wait of 1.2 s the rise ends after 5.2 s, within the six-second
        // lifetime.
        Juggler::main().tween(heart, 4.0, platform::tween::Ease::QUAD_IN)->animate("y", y - rise).setDelay(wait);
    }
    endAfter(LIFETIME_SECONDS);
}

void BoughtLivesEffect::dispose() {
    for (auto& heart : _heartImages) Juggler::main().killTweensOf(heart.get());
    _heartImages.clear();
    SelfEndingEffect::dispose();
}

}  // namespace zintaro::ui::shop

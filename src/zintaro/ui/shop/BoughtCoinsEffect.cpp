/*
 * Scatters coins around a centre point and sends each to the target with its own delayed tween,
 * then sets the time at which the effect ends. The list keeps one entry per coin index, and a null
 * entry means the coin has landed or had no texture. Landing clears an entry without moving the
 * others, so the index held by each tween's callback stays valid.
 */
#include "zintaro/ui/shop/BoughtCoinsEffect.h"

#include <cmath>
#include <numbers>

#include "core/assets/textureManager/ITextureManager.h"
#include "core/sounds/ISoundManager.h"
#include "platform/tween/Juggler.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::ui::shop {

namespace {
using platform::tween::Juggler;
constexpr float CENTRE_X = 240, CENTRE_Y = 370;
double random01() { return utils::GameRandom::cosmetic().next01(); }
}  // namespace

int BoughtCoinsEffect::coinsOf(int rewardIndex) {
    switch (rewardIndex) {
        case 0: return 10;
        case 1: return 30;
        case 2: return 60;
        case 3: return 120;
        default: return 320;
    }
}

void BoughtCoinsEffect::initialize(core::assets::textureManager::ITextureManager* textures,
                                   core::sounds::ISoundManager* sounds, int rewardIndex, float targetX, float targetY) {
    _tm = textures;
    _soundManager = sounds;
    _coinRewardIndex = rewardIndex;
    if (_soundManager) {
        _soundManager->playSound("CoinsSpill");
        if (rewardIndex == 2) _soundManager->playSound("PowerupBombExplosion");
        if (rewardIndex == 3) _soundManager->playSound("Success");
        if (rewardIndex == 4) {
            _soundManager->playSound("levelCompleteAppear");
            _soundManager->playSound("PowerupAdjacentOrBombComboSingle", 0, 2);
        }
    }
    const int n = coinsOf(rewardIndex);
    auto texture = _tm ? _tm->getTextureInAtlas("currencyIcon") : nullptr;
    double delay = FIRST_DELAY;
    for (int i = 0; i < n; ++i) {
        const double angle = random01() * 2 * std::numbers::pi;
        // Bigger rewards scatter wider: the radius stays within 38 for 10 coins and within 286 for
        // 320.
        const double length = random01() * (30 + 0.8 * n);
        std::shared_ptr<platform::scene::Image> coin;
        if (texture) {
            coin = std::make_shared<platform::scene::Image>(texture);
            coin->setWidth(COIN_SIZE);
            coin->setHeight(COIN_SIZE);
            coin->setPivotX(texture->frameWidth() / 2);
            coin->setPivotY(texture->frameHeight() / 2);
            coin->setX(CENTRE_X + float(std::cos(angle) * length));
            coin->setY(CENTRE_Y + float(std::sin(angle) * length));
            // Each coin lies beneath every coin made before it.
            addChildAt(coin, 0);
            auto flight = Juggler::main().tween(coin, FLIGHT_SECONDS, platform::tween::Ease::QUINT_IN);
            flight->animate("x", targetX).animate("y", targetY).setDelay(delay);
            // The callback holds a plain pointer to this effect, which is why dispose() has to
            // stop the tweens.
            flight->onComplete([this, i] { arrive(i); });
        }
        // Added even when null, so that indices match and coinCount() gives the full number.
        _coinImages.push_back(coin);
        // The gap shrinks as the count grows: about 0.04 to 0.17 s for 10 coins, but 0.007 to
        // 0.027 s for 320.
        delay += (0.5 + 1.5 * random01()) / (10 + 0.2 * n);
    }
    // The delay already includes one gap after the last coin, and the extra second exceeds the 0.7
    // s flight, so the last coin has time to land.
    _endsAfter = delay + 1;
    endAfter(_endsAfter);
}

int BoughtCoinsEffect::coinsInFlight() const {
    int n = 0;
    for (const auto& c : _coinImages) n += c ? 1 : 0;
    return n;
}

void BoughtCoinsEffect::arrive(int i) {
    auto coin = _coinImages[size_t(i)];
    if (!coin) return;
    _coinImages[size_t(i)].reset();
    coin->removeFromParent();
    coin->dispose();
    const int n = int(_coinImages.size());
    // Thins out the landing sounds of large showers: up to 60 coins each one sounds, with 120
    // every second one, and with 320 every fifth one, 64 in all.
    const int every = n / 60;
    if (_soundManager && (n <= 60 || (every > 0 && i % every == 0))) _soundManager->playSound("CoinDrop");
}

void BoughtCoinsEffect::dispose() {
    for (auto& coin : _coinImages)
        if (coin) Juggler::main().killTweensOf(coin.get());
    _coinImages.clear();
    SelfEndingEffect::dispose();
}

}  // namespace zintaro::ui::shop

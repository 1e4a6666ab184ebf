#pragma once
// A shower of coins from around the canvas centre into a target point (the
// coins display) after a coin pack was bought (reward index 1 to 4) or a
// rewarded ad paid out (index 0): 10, 30, 60, 120 or 320 coins, each flying
// 0.7 s after its own delay. It takes no touches and removes and disposes
// itself one second after the last coin has set off. Design pixels of the
// 480 x 740 canvas; randomness from the cosmetic stream.
#include <memory>
#include <vector>

#include "platform/scene/Image.h"
#include "zintaro/ui/shop/SelfEndingEffect.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::sounds {
class ISoundManager;
}

namespace zintaro::ui::shop {

class BoughtCoinsEffect : public SelfEndingEffect {
public:
    static constexpr float COIN_SIZE = 40;
    static constexpr double FLIGHT_SECONDS = 0.7;
    static constexpr double FIRST_DELAY = 0.3;

    // Coins of a reward index: 0 -> 10, 1 -> 30, 2 -> 60, 3 -> 120, any other -> 320.
    static int coinsOf(int rewardIndex);


    void initialize(core::assets::textureManager::ITextureManager* textures, core::sounds::ISoundManager* sounds,
                    int rewardIndex, float targetX, float targetY);

    int coinCount() const { return int(_coinImages.size()); }
    // Coins still in flight (or waiting to set off).
    int coinsInFlight() const;
    // When the effect ends, in seconds after its start.
    double endsAfter() const { return _endsAfter; }

    void dispose() override;

private:
    void arrive(int i);

    core::assets::textureManager::ITextureManager* _tm = nullptr;
    core::sounds::ISoundManager* _soundManager = nullptr;
    int _coinRewardIndex = 0;
    std::vector<std::shared_ptr<platform::scene::Image>> _coinImages;
    double _endsAfter = 0;
};

}  // namespace zintaro::ui::shop

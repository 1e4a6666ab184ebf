#pragma once
// A cloud of 36 hearts that grow, rise and fade around the canvas centre
// after a refill of lives; it takes no touches and removes and disposes itself
// six seconds after its start. Design pixels of the 480 x 740 canvas;
// randomness from the cosmetic stream.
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

class BoughtLivesEffect : public SelfEndingEffect {
public:
    static constexpr int HEARTS = 36;
    static constexpr double LIFETIME_SECONDS = 6;


    // It plays no sound, although it is given the sound manager.
    void initialize(core::assets::textureManager::ITextureManager* textures, core::sounds::ISoundManager* sounds);
    const std::vector<std::shared_ptr<platform::scene::Image>>& hearts() const { return _heartImages; }
    void dispose() override;

private:

    std::vector<std::shared_ptr<platform::scene::Image>> _heartImages;
    core::assets::textureManager::ITextureManager* _tm = nullptr;
};

}  // namespace zintaro::ui::shop

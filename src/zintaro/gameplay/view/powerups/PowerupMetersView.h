#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::localization {
class ILocalizationManager;
}
namespace zintaro::gameplay::board::powerups {
class PowerupManager;
}

namespace zintaro::gameplay::view::powerups {

class PowerupMeter;

// The row of powerup meters above the board: one meter per colour slot with a
// powerup, centred on the view's origin. It sits at (312, 22) of the game
// panel's content layer, added at 1 / r, so its unit is a texture pixel. It
// follows the powerup manager only through its events: the fill after every
// counted tile or spent powerup, and the prediction of the group under the finger.
class PowerupMetersView : public platform::scene::Sprite {
public:
    static constexpr float VIEW_X = 480 * 0.5f + 72, VIEW_Y = 22;
    // Design pixels between neighbouring meters' centres, by the number of
    // meters (at most six; the level lint refuses more).
    static constexpr std::array<double, 7> METER_SPACING{0, 0, 84, 78, 78, 70, 70};
    // A single meter's x, in design pixels.
    static constexpr double SINGLE_METER_X = 480 * 0.5 - 180;

    explicit PowerupMetersView(::core::app::IApplicationContext* context);
    ~PowerupMetersView() override;

    void initialize(::zintaro::gameplay::board::powerups::PowerupManager* powerupManager);
    // (Re)builds the meters from the powerup manager.
    void buildPowerupMeters();
    // One entry per colour slot of the level: its meter, or null without powerup.
    const std::vector<std::shared_ptr<PowerupMeter>>& powerupMeters() const { return _powerupMeters; }
    void destroy();
    void dispose() override;

private:
    void destroyMeters();
    void listen(bool on);
    void onTilesStatusUpdate(platform::events::Event& e);
    void onGroupHighlighted(platform::events::Event& e);

    ::core::app::IApplicationContext* _context = nullptr;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    ::core::localization::ILocalizationManager* _localizationManager = nullptr;
    ::zintaro::gameplay::board::powerups::PowerupManager* _powerupManager = nullptr;
    bool _listening = false;
    std::vector<std::shared_ptr<PowerupMeter>> _powerupMeters;
};

}  // namespace zintaro::gameplay::view::powerups

#pragma once
#include <string>
#include <vector>

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/core/IEffectsManager.h"

namespace testsupport {

// Records the board's calls into the effects service.
class RecordingEffectsManager : public zintaro::gameplay::core::IEffectsManager {
public:
    void update(double dt) override { updates.push_back(dt); }
    void createPowerupEffect(zintaro::gameplay::board::tiles::Tile*) override { ++powerupEffects; }
    int32_t createPartyBombEffect(double, double, int32_t, int32_t) override { return partyBombFlightMs; }

    std::vector<double> updates;
    int powerupEffects = 0;
    int32_t partyBombFlightMs = 0;
};

// Hands an effects service to the global game data for the scope of a test.
class EffectsManagerScope {
public:
    explicit EffectsManagerScope(zintaro::gameplay::core::IEffectsManager& m) {
        zintaro::game::settings::DataAccessor::instance().setEffectsManager(
            platform::data::Value::ref<zintaro::gameplay::core::IEffectsManager>(&m));
    }
    ~EffectsManagerScope() { zintaro::game::settings::DataAccessor::instance().setEffectsManager({}); }
    EffectsManagerScope(const EffectsManagerScope&) = delete;
    EffectsManagerScope& operator=(const EffectsManagerScope&) = delete;
};

}  // namespace testsupport

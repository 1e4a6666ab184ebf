#pragma once
// The HUD viewer's rig: one texture set's media (board media, meter images,
// fonts, en-US strings) on the shared headless renderer, a level composed with
// its HUD, recording sound and vibration stand-ins, scripted random streams
// and the animation clock cleared around each rig. One rig (one set) at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/ParticleSystem.h"

#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "support/ViewRig.h"
#include "zintaro-hudview/HudViewer.h"

namespace testsupport {

struct HudRig {
    // Off: the rig leaves the renderer to the caller (a GL test makes its own first).
    static inline bool useSharedRenderer = true;

    ScriptedRandom rules{{}, 0.0};
    RulesRandomScope rulesScope{rules};
    ScriptedRandom cosmetic{{}, 0.5};
    RecordingSoundManager sounds;
    RecordingVibration vibration;
    std::unique_ptr<hudview::HudMedia> media;
    std::unique_ptr<hudview::HudViewer> viewer;

    // `levels` is the inside of the Levels element (one or more Level elements);
    // empty: no level is built.
    explicit HudRig(int set, const std::string& levels = "", int index = 0, int width = 480, int height = 740,
                    const std::string& packageDir = ZINTARO_PACKAGE_DIR);
    ~HudRig();

    // A level: layout lines joined by '\n', the Color_N elements, and extra elements.
    static std::string level(const std::string& layout, const std::string& colours, const std::string& extra = "");
    // A colour slot of weight 1, with a powerup and its meter threshold when given.
    static std::string colour(int slot, const std::string& powerup = "", int threshold = 0);

    hudview::HudViewer& v() { return *viewer; }
    void rebuild(const std::string& levels, int index = 0);
    // The animation clock alone (frames without logic ticks).
    static void advanceClock(double seconds, double step = 1.0 / 60);
    core::app::IApplicationContext& context() { return media->context(); }
    // The particle systems of one configuration ("stars", "starsBig") that the
    // effects manager has started and not swept yet, wherever they are shown.
    std::vector<std::shared_ptr<platform::particles::ParticleSystem>> systemsOf(std::string_view key);
};

}  // namespace testsupport

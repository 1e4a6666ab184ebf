#pragma once
// The board viewer's rig on the headless renderer with the package's media
// (loaded once per test program), recording sound and vibration stand-ins, a
// scripted rule stream and the animation clock cleared around each rig.
#include <memory>
#include <string>
#include <vector>

#include "platform/native/IVibration.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro-boardview/BoardViewer.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace platform::render {
class Renderer;
}

namespace testsupport {

// Records every vibration; support is switchable.
class RecordingVibration : public platform::native::IVibration {
public:
    bool isSupported() const override { return supported; }
    void vibrate(int ms) override { calls.push_back(ms); }
    bool supported = true;
    std::vector<int> calls;
};

// The headless renderer and the package's media, made on first use and kept
// for the program's life.
struct SharedMedia {
    static platform::render::Renderer& renderer();
    static boardview::Media& media();
    static core::assets::textureManager::ITextureManager* textures();
};

struct ViewRig {
    ScriptedRandom rules{{}, 0.0};
    RulesRandomScope rulesScope{rules};
    ScriptedRandom cosmetic{{}, 0.5};
    RecordingSoundManager sounds;
    RecordingVibration vibration;
    std::unique_ptr<boardview::BoardViewer> viewer;

    // `levels` is the inside of the Levels element (one or more Level elements).
    explicit ViewRig(const std::string& levels, int index = 0, int width = 480, int height = 740, bool backdrop = false);
    ~ViewRig();
    // A level element: layout lines joined by '\n', colour slots of weight 1, and extra elements.
    static std::string level(const std::string& layout, int slots, const std::string& extra = "");

    boardview::BoardViewer& v() { return *viewer; }
    // Builds the level anew in the same viewer.
    void rebuild(const std::string& levels, int index = 0);
    // Advances the animation clock alone (frames without logic ticks).
    static void advanceClock(double seconds, double step = 1.0 / 60);
    void render();
};

}  // namespace testsupport

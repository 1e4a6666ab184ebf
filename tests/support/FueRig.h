#pragma once
// An instruction view's surroundings on the headless renderer: one texture
// set's media (HudRig's: atlases, fonts), the speech bubble's layout in the
// file cache and the GUI builder, the package's en-US and de-DE string tables
// (the current locale chosen, single texts changed or removed), and the
// tutorial overlay at 1 / r in the window-fitted content layer of a stage.
// The views get a recording board view, which notes the tutorial steps asked
// of it and lifts nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Sprite.h"
#include "support/HudRig.h"
#include "support/LayoutBuilder.h"
#include "zintaro/gameplay/view/board/BoardView.h"

namespace core::localization {
class LocalizationManager;
}
namespace zintaro::gameplay::view::fue {
class FueInstructionBaseView;
}

namespace testsupport {

// Notes each tutorial step ("lift 3 3", "meters up", "meters back", "masks up",
// "tiles back", "edge powerups up"); lifts report `lifted` tiles.
class RecordingBoardView : public zintaro::gameplay::view::board::BoardView {
public:
    explicit RecordingBoardView(core::app::IApplicationContext* context, double diameter = 56)
        : BoardView(context), _diameter(diameter) {}

    double tileDiameter() const override { return _diameter; }
    int forceGroupTileClickContainingTileAt(int col, int row, bool lift) override;
    void addPowerupMetersToUiOverFueLevel() override { step("meters up"); }
    void returnPowerupMetersBackToGameView() override { step("meters back"); }
    int calloutAllBaddies() override;
    void returnAllTilesToTileLayer() override { step("tiles back"); }
    int FUE_calloutAndForceClickPotentialPowerupTilesAbleToClearDistantBaddies() override;

    // Each step is preceded by the mark when it changed since the last step
    // ("text" once the bubble has its text); finish() notes a last change.
    std::function<std::string()> mark;
    void finish() { note(); }
    void reset() {
        steps.clear();
        _lastMark.clear();
    }

    std::vector<std::string> steps;
    int lifted = 2;

private:
    void note();
    void step(std::string name);
    double _diameter;
    std::string _lastMark;
};

class FueRig {
public:
    // `texts`: string-table changes for every locale (no value: the text is removed).
    explicit FueRig(int set, const std::string& locale = "en-US", int width = 480, int height = 740,
                    const std::map<std::string, std::optional<std::string>>& texts = {});
    ~FueRig();
    FueRig(const FueRig&) = delete;
    FueRig& operator=(const FueRig&) = delete;

    // The view added to the overlay, initialised with the recording board view and shown.
    void show(const std::shared_ptr<zintaro::gameplay::view::fue::FueInstructionBaseView>& view);
    // A touch at stage pixels.
    void touch(platform::scene::TouchPhase phase, float x, float y);
    void tap(float x, float y);
    // The stage resized, the layout factors first (as the app view sets them).
    void resize(int width, int height);
    // The animation clock alone, in frames of 1/60 s.
    static void advance(double seconds);

    core::app::IApplicationContext& context() { return hud.context(); }
    platform::scene::Stage& stage() { return hud.v().board().stage(); }
    platform::scene::Sprite& overlay() { return *_overlay; }
    RecordingBoardView& boardView() { return *_boardView; }
    core::localization::LocalizationManager& strings() { return *_strings; }

    HudRig hud;

private:
    std::unique_ptr<LayoutBuilder> _layouts;
    std::unique_ptr<core::localization::LocalizationManager> _strings;
    std::shared_ptr<platform::scene::Sprite> _overlay;
    std::shared_ptr<RecordingBoardView> _boardView;
};

}  // namespace testsupport

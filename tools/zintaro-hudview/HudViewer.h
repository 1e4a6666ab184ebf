#pragma once
// A level with its HUD on the real board model, composed as the game panel
// composes it (board view, powerup meters, goals box, score meter, HUD layer,
// the two lift layers, effects, and the level-complete title on a win), for
// the designers' viewer, the HUD tests and the benchmark.
#include <memory>
#include <string>

#include "zintaro-boardview/BoardViewer.h"

namespace core::localization {
class LocalizationManager;
}
namespace core::ui::components::textfield {
class QovBitmapFont;
}
namespace zintaro::gameplay::view::goals {
class SubGoalsBox;
}
namespace zintaro::gameplay::view::gui {
class GuiLayer;
class LevelCompleteTitle;
class ScoreMeter;
}
namespace zintaro::gameplay::view::powerups {
class PowerupMetersView;
}

namespace hudview {

// The package's media of one texture set for the HUD: the board viewer's
// media, the powerup-meter images in the file cache (one that does not load
// is left out, as a broken package would), the six bitmap fonts
// (registered with the current renderer) and the en-US string table. Only one
// set is active at a time: the texture-set index and the font registry are
// the process's. A renderer must be current.
class HudMedia {
public:
    static constexpr const char* LOCALE = "en-US";

    explicit HudMedia(int set);
    ~HudMedia();
    HudMedia(const HudMedia&) = delete;
    HudMedia& operator=(const HudMedia&) = delete;

    // False with `error` naming what did not load.
    bool load(const std::string& packageDir, std::string& error);
    int set() const { return _set; }
    boardview::Media& media() { return _media; }
    core::app::IApplicationContext& context() { return _media.context(); }
    core::localization::LocalizationManager& localization() { return *_localization; }
    // Loads the files (package paths) into the file cache; false with `error`.
    bool loadFiles(const std::vector<std::string>& paths, std::string& error);

private:
    bool registerFonts(std::string& error);

    int _set;
    boardview::Media _media;
    std::unique_ptr<core::localization::LocalizationManager> _localization;
    std::vector<std::string> _fonts;
};

class HudViewer {
public:
    HudViewer(HudMedia& media, int width = 480, int height = 740, core::sounds::ISoundManager* sounds = nullptr,
              platform::native::IVibration* vibration = nullptr);
    ~HudViewer();
    HudViewer(const HudViewer&) = delete;
    HudViewer& operator=(const HudViewer&) = delete;

    // Builds level `index` (from 0) of a level file's text with its HUD; false with the load error.
    bool buildLevel(const std::string& text, const std::string& fileName, int index, std::string& error);
    bool loadLevel(const std::string& path, int index, std::string& error);

    boardview::BoardViewer& board() { return *_board; }
    zintaro::gameplay::view::powerups::PowerupMetersView& meters() { return *_meters; }
    zintaro::gameplay::view::goals::SubGoalsBox& goals() { return *_goals; }
    zintaro::gameplay::view::gui::ScoreMeter& scoreMeter() { return *_scoreMeter; }
    zintaro::gameplay::view::gui::GuiLayer& gui() { return *_gui; }
    // The level-complete title once the board has asked for it, else null.
    zintaro::gameplay::view::gui::LevelCompleteTitle* title() { return _title.get(); }

private:
    void teardown();
    void onCompletedAnimationStarted(platform::events::Event& e);
    void addReverseScaled(const std::shared_ptr<platform::scene::DisplayObject>& view, int index = -1);

    HudMedia& _media;
    std::unique_ptr<boardview::BoardViewer> _board;
    std::shared_ptr<zintaro::gameplay::view::powerups::PowerupMetersView> _meters;
    std::shared_ptr<zintaro::gameplay::view::goals::SubGoalsBox> _goals;
    std::shared_ptr<zintaro::gameplay::view::gui::ScoreMeter> _scoreMeter;
    std::shared_ptr<zintaro::gameplay::view::gui::GuiLayer> _gui;
    std::shared_ptr<zintaro::gameplay::view::gui::LevelCompleteTitle> _title;
    bool _listening = false;
};

}  // namespace hudview

#pragma once
// The first app state, entered once when the machine is made: it loads the
// global game data, registers the bitmap fonts and the panels, reads the
// level catalogue and moves on to the title at once (inside its own entry).
#include <string>
#include <vector>

#include "zintaro/game/fsm/states/AppState.h"

namespace zintaro::game::fsm::states {

class InitializeState : public AppState {
public:
    static constexpr const char* Name = "InitializeState";
    // The six bitmap fonts, in the order they are registered.
    static constexpr const char* FONT_FILES[] = {"berlin-sans-demi.xml",        "berlin-sans-demi-small.xml",
                                                 "berlin-sans-demi-white.xml",  "berlin-sans-demi-yellow.xml",
                                                 "level-numbers-white.xml",     "level-numbers-yellow.xml"};
    static constexpr const char* LEVELS_FILE = "assets/config/levels.xml";

    InitializeState(std::string name, core::app::IApplicationContext& context) : AppState(std::move(name), context) {}

    void enter() override;

    // Registers the six bitmap fonts of the texture set in use from the file
    // cache and the game atlas. A font that cannot be read is left out; the
    // faults, each naming its file, are returned.
    static std::vector<std::string> registerFonts(core::app::IApplicationContext& context);

protected:
    void initializeGameData();
    // Logs each font left out.
    void registerFonts();
    virtual void registerPanels();
    // A level file that cannot be read leaves the catalogue empty, with an error line.
    void initializeLevelSystem();
    void goToIntro();
};

}  // namespace zintaro::game::fsm::states

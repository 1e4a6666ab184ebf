#pragma once
// The screens a player meets, reached by play-automation scripts at the four
// window sizes the game is reviewed at: the title, level select, the coin
// shop, a level with its HUD, the goal banner ("Clear everything!"), the pause
// popup, the end-of-level panel won, failed and given up, the rate-game,
// game-completed, lives and gift-explanation popups. Each run is a prepared
// data folder and a script whose "screenshot NAME" steps mark the screens; the
// built game plays them for the review pictures, and the layout test plays
// them in process to look at each screen's display tree.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ShellRig;

struct ReviewSize {
    int width, height;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct ReviewRun {
    std::string name;
    // Fills a fresh data folder (saved scores, purse, lives).
    std::function<void(const std::filesystem::path& dataDir)> prepare;
    // A play-automation script (times from the start of the run).
    std::string script;
    // The screenshot names of the script, in order.
    std::vector<std::string> screens() const;
};

class ReviewScreens {
public:
    static const std::vector<ReviewSize>& sizes();
    static const std::vector<ReviewRun>& runs();
    // The built package with the review catalogue as its level file: 30 small
    // levels (two pages), level 17 and 18 won by any tap (18 asks for a
    // rating), 19 ending the regular levels, 20 lost by any tap, 21 a goal of
    // masks and glass. Made once per process.
    static const std::filesystem::path& package();
    // The level file of that catalogue.
    static std::string levelFile();

    // Plays a script in process on a booted rig (frames of the rig's clock,
    // times from its start): taps by name, cells once the board takes them,
    // presses and keys; each "screenshot NAME" step calls `onScreen` with
    // the name. False (with `error` set) when a tap found nothing to tap or a
    // cell step waited past the end of the script's time plus 20 s.
    static bool play(ShellRig& rig, const std::string& script,
                     const std::function<void(const std::string& screen)>& onScreen, std::string& error);
};

}  // namespace testsupport

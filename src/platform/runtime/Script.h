#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::runtime {

// A bad script file; the message names the file and the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Timed input for `--script FILE`. One step a line, times in milliseconds from
// the start of the run, never decreasing; "#" starts a comment:
//   <ms> down X Y          the finger touches (X, Y) (window pixels)
//   <ms> move X Y          the finger moves to (X, Y)
//   <ms> up X Y            the finger lifts at (X, Y)
//   <ms> hover X Y         the mouse moves with no button held
//   <ms> key CODE          key CODE pressed and released (a game key code, 27 = Escape)
//   <ms> keydown CODE / keyup CODE
//   <ms> back              the Back key pressed and released
//   <ms> screenshot NAME   the frame as NAME.png in the screenshot folder
//   <ms> tap NAME          a press and release at the centre of the first
//                          visible, touchable display object named NAME
//   <ms> cell C R          a press and release at the centre of board cell
//                          (column C, row R, from 0) of the level on screen;
//                          while the board is moving or covered (or not there
//                          yet) the step and the ones after it wait; a wait
//                          of 10 s is logged once, with its reason
//   <ms> quit              ends the run after this frame
struct ScriptStep {
    enum class Kind { Down, Move, Up, Hover, Key, KeyDown, KeyUp, Screenshot, Tap, Cell, Quit };
    int64_t atMs = 0;
    Kind kind = Kind::Quit;
    float x = 0, y = 0;
    uint32_t code = 0;
    int col = 0, row = 0;
    std::string name;
    int line = 0;
};

class Script {
public:
    // Throws ScriptError naming `fileName` and the line.
    static Script parse(const std::string& text, const std::string& fileName);
    static Script load(const std::string& path);

    const std::vector<ScriptStep>& steps() const { return _steps; }
    bool empty() const { return _steps.empty(); }

private:
    std::vector<ScriptStep> _steps;
};

}  // namespace platform::runtime

#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/BoardCells.h"

namespace platform::runtime {

// The phases of the single touch. The left mouse button is the finger; mouse
// motion with no button held is a hover.
enum class TouchPhase { Hover, Began, Moved, Ended };

const char* touchPhaseName(TouchPhase phase);

// What the runtime tells the object it drives (the stage, the game's root).
// Every call comes from the main loop, one at a time, in this order per frame:
// input (onTouch/onKey/onActivate/onDeactivate/onResize), then the loop queue's
// turn (timers, posted work), then onFrame, then needsRedraw and onRender.
// Coordinates are window pixels with the origin at the top left.
class IRuntimeClient {
public:
    virtual ~IRuntimeClient() = default;
    // Milliseconds of the runtime clock since the previous frame began.
    virtual void onFrame(int64_t elapsedMs) { (void)elapsedMs; }
    virtual void onTouch(TouchPhase phase, float x, float y) { (void)phase, (void)x, (void)y; }
    // Key codes as the game knows them (see KeyCodes.h); Escape arrives as KEY_BACK.
    virtual void onKey(bool down, uint32_t keyCode) { (void)down, (void)keyCode; }
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // New window size in pixels; the GL viewport already covers it.
    virtual void onResize(int width, int height) { (void)width, (void)height; }
    // Whether the client has anything new to show since it last drew. A frame
    // is drawn (cleared, every client's onRender, swapped) only when one of
    // them has, or a screenshot is due; otherwise the window keeps showing
    // the last frame drawn. A client that cannot tell says yes (it is drawn
    // every frame); one that draws nothing says no.
    virtual bool needsRedraw() const { return true; }
    // Draw the frame. The back buffer has been cleared to the clear colour; the
    // runtime swaps after every client has drawn. Not called when headless.
    virtual void onRender() {}
    // For a script's `tap NAME`: the window-pixel centre of the first visible,
    // touchable object of that name the client shows; false when it has none.
    virtual bool locateNamed(const std::string& name, float& x, float& y) {
        (void)name, (void)x, (void)y;
        return false;
    }
    // For a script's `cell C R`: the window-pixel centre of board cell (C, R)
    // of the level the client shows, and whether the board takes a tap now.
    virtual BoardCells::Answer locateCell(int col, int row, float& x, float& y) {
        (void)col, (void)row, (void)x, (void)y;
        return BoardCells::Answer::NoBoard;
    }
};

}  // namespace platform::runtime

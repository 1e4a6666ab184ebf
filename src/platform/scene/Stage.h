#pragma once
#include <cstdint>
#include <optional>

#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Touch.h"

namespace platform::scene {

// The root of the display tree: its size in points, the back buffer it is
// drawn to (content scale = pixels per point), frame, resize, key and touch
// input. The single touch stays bound to the object it began on until it ends
// or that object leaves the stage; the hovering pointer follows the object
// under it.
class Stage : public DisplayObjectContainer {
public:
    Stage(float width, float height, uint32_t color = 0x000000);

    float stageWidth() const { return _width; }
    float stageHeight() const { return _height; }
    // Changes the size and dispatches "resize" with {width, height}.
    void setSize(float width, float height);
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb);
    // The back buffer in pixels; the content scale is its width over the stage width.
    void setViewPort(int pixelWidth, int pixelHeight);
    int viewPortWidth() const { return _viewWidth; }
    int viewPortHeight() const { return _viewHeight; }
    float contentScaleFactor() const;
    Point pixelsToStage(float px, float py) const;

    // "enterFrame" to every listener in the tree, with the passed seconds as data.
    void advanceTime(double seconds);
    // The pointer at a stage position. Hover: motion without the button.
    void handleTouch(TouchPhase phase, float x, float y);
    // "keyDown"/"keyUp"; true when a listener prevented the default action.
    bool handleKey(bool down, uint32_t keyCode, uint32_t charCode = 0);

    // Within the stage, the stage itself answers where no child does.
    DisplayObject* hitTest(Point local, bool forTouch = false) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    // Whether a touch is down.
    bool isTouching() const { return _touch.has_value(); }
    double time() const { return _time; }

private:
    void dispatchTouch(DisplayObject* target, const Touch& touch);
    void updateCursor(DisplayObject* target);
    float _width, _height;
    uint32_t _color;
    int _viewWidth, _viewHeight;
    double _time = 0;
    std::optional<Touch> _touch;
    std::optional<Touch> _hover;
    int _nextTouchId = 0;
    double _lastTapTime = -1;
    float _lastTapX = 0, _lastTapY = 0;
    int _tapCount = 0;
};

}  // namespace platform::scene

/*
 * Passes the runtime's time, input and size callbacks on to listeners and the attached GPU scene,
 * and has that scene draw the overlay list with itself. The scene is a raw pointer this class does
 * not own, so it is tested before use, and frames, touches, keys and renders also wait until it
 * has started. The locate calls run the other way, from a named object or board cell to window
 * pixels.
 */
#include "platform/display/NativeStage.h"

#include "platform/display/GpuScene.h"
#include "platform/render/Redraw.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/KeyboardEvent.h"
#include "platform/scene/Stage.h"
#include "platform/tween/Juggler.h"

namespace platform::display {

namespace {

// Depth first: the first object of that name which is visible and touchable
// with all its ancestors.
scene::DisplayObject* findTappable(scene::DisplayObject& object, const std::string& name) {
    // A hidden or untouchable object ends the search for its whole subtree, and a matching parent
    // wins over a matching child.
    if (!object.visible() || !object.touchable()) return nullptr;
    if (object.name() == name) return &object;
    auto* container = dynamic_cast<scene::DisplayObjectContainer*>(&object);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i)
        if (scene::DisplayObject* found = findTappable(*container->getChildAt(i), name)) return found;
    return nullptr;
}

bool centreOf(scene::Stage& stage, const std::string& name, float& x, float& y) {
    scene::DisplayObject* found = nullptr;
    for (int i = 0; i < stage.numChildren() && !found; ++i) found = findTappable(*stage.getChildAt(i), name);
    if (!found) return false;
    const scene::Rectangle b = found->getBounds(&stage);
    // Stage units become window pixels by the ratio of view port to stage: with a 320 wide stage
    // in a 640 wide view port, bounds at x 100 with width 40 give (100 + 20) * 2 = 240. A stage
    // side of zero takes the factor 1, which avoids the division.
    const float sx = stage.stageWidth() > 0 ? float(stage.viewPortWidth()) / stage.stageWidth() : 1;
    const float sy = stage.stageHeight() > 0 ? float(stage.viewPortHeight()) / stage.stageHeight() : 1;
    x = (b.x + b.width / 2) * sx;
    y = (b.y + b.height / 2) * sy;
    return true;
}

// The result -1 marks a character that is no hex digit, which lets decodeUrl keep a malformed
// escape as text.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

NativeStage::NativeStage(int width, int height, bool hasWindow, std::string packageDir)
    : _width(width), _height(height), _hasWindow(hasWindow), _overlay(std::make_shared<scene::Stage>(float(width), float(height))) {
    _overlay->setViewPort(width, height);
    _overlay->setTouchable(false);
    // An empty folder stays empty instead of turning into the root "/".
    if (!packageDir.empty() && packageDir.back() != '/') packageDir += '/';
    _url = encodeUrlPath(packageDir);
}

NativeStage::~NativeStage() {
    _overlay->dispose();
    _overlay.reset();
}

std::string NativeStage::encodeUrlPath(std::string_view path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps c >> 4 within 0 to 15 as an index into HEX. A space (0x20)
    // becomes "%20" and "%" itself "%25", so decodeUrl gives the original back.
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string NativeStage::decodeUrl(std::string_view url) {
    std::string out;
    for (size_t i = 0; i < url.size(); ++i) {
        // Both digits must lie inside the text: for "%41", i + 2 is 2 and the size 3, so it
        // decodes to 4 * 16 + 1 = 65, an "A". A cut-off escape is copied as it stands.
        if (url[i] == '%' && i + 2 < url.size()) {
            const int hi = hexValue(url[i + 1]);
            const int lo = hexValue(url[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += url[i];
    }
    return out;
}

std::string NativeStage::folderOf(std::string_view url) {
    // Decoding before the cut turns "/a%20b/c.txt" into "/a b/", and an encoded slash (%2F) counts
    // as a separator too.
    const std::string decoded = decodeUrl(url);
    const size_t slash = decoded.rfind('/');
    return slash == std::string::npos ? std::string() : decoded.substr(0, slash + 1);
}

bool NativeStage::locateNamed(const std::string& name, float& x, float& y) {
    // The native display list takes no touches, so only the scene is searched.
    return _scene && _scene->isStarted() && _scene->stage() && centreOf(*_scene->stage(), name, x, y);
}

runtime::BoardCells::Answer NativeStage::locateCell(int col, int row, float& x, float& y) {
    if (!_scene || !_scene->isStarted() || !_scene->stage()) return runtime::BoardCells::Answer::NoBoard;
    float sx = 0, sy = 0;
    const auto answer = runtime::BoardCells::locate(col, row, sx, sy);
    if (answer != runtime::BoardCells::Answer::Ready) return answer;
    const scene::Stage& stage = *_scene->stage();
    x = sx * (stage.stageWidth() > 0 ? float(stage.viewPortWidth()) / stage.stageWidth() : 1);
    y = sy * (stage.stageHeight() > 0 ? float(stage.viewPortHeight()) / stage.stageHeight() : 1);
    return answer;
}

void NativeStage::onFrame(int64_t elapsedMs) {
    const double seconds = double(elapsedMs) / 1000.0;
    // The shared juggler advances before the scene, the overlay and the enterFrame listeners; 16
    // ms reaches them as 0.016 seconds.
    tween::Juggler::main().advanceTime(seconds);
    if (_scene && _scene->isStarted()) _scene->advanceTime(seconds);
    _overlay->advanceTime(seconds);
    dispatchEventWith(events::Event::ENTER_FRAME, false, seconds);
}

void NativeStage::onTouch(runtime::TouchPhase phase, float x, float y) {
    if (!_scene || !_scene->isStarted()) return;
    scene::TouchPhase mine = scene::TouchPhase::Hover;
    switch (phase) {
        case runtime::TouchPhase::Hover: mine = scene::TouchPhase::Hover; break;
        case runtime::TouchPhase::Began: mine = scene::TouchPhase::Began; break;
        case runtime::TouchPhase::Moved: mine = scene::TouchPhase::Moved; break;
        case runtime::TouchPhase::Ended: mine = scene::TouchPhase::Ended; break;
    }
    _scene->touch(mine, x, y);
}

void NativeStage::onKey(bool down, uint32_t keyCode) {
    if (_keyTaker && _keyTaker(down, keyCode)) return;
    scene::KeyboardEvent event(down ? scene::KeyboardEvent::KEY_DOWN : scene::KeyboardEvent::KEY_UP, keyCode);
    dispatchEvent(event);
    // Stopping propagation and preventing the default are separate: a listener that only keeps
    // Back from the scene still lets the default action run.
    if (!event.stopsPropagation() && _scene && _scene->isStarted()) _scene->key(down, keyCode);
    if (down && keyCode == runtime::KEY_BACK && !event.isDefaultPrevented() && _backKeyDefault) _backKeyDefault();
}

void NativeStage::onActivate() { dispatchEventWith(events::Event::ACTIVATE); }

void NativeStage::onDeactivate() { dispatchEventWith(events::Event::DEACTIVATE); }

void NativeStage::onResize(int width, int height) {
    _width = width;
    _height = height;
    _overlay->setViewPort(width, height);
    _overlay->setSize(float(width), float(height));
    // Size and overlay are updated before listeners run, so they read the new values; the scene
    // follows last, started or not.
    dispatchEventWith(events::Event::RESIZE, false, data::Value::map({{"width", width}, {"height", height}}));
    if (_scene) _scene->nativeResized(width, height);
}

bool NativeStage::needsRedraw() const { return render::Redraw::pending(); }

void NativeStage::onRender() {
    if (_scene && _scene->isStarted()) _scene->render(_overlay.get());
    // Counted after drawing: what the drawing itself changed (a text laid out
    // as it is drawn) is in this frame.
    render::Redraw::drawn();
}

}  // namespace platform::display

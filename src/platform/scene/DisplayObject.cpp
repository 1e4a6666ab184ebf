/*
 * Holds the placement, visibility and parent link of one node of the display tree and derives
 * matrices, bounds and hits from them. Setters store a value, mark the cached local matrix dirty
 * where it depends on that value, and ask for a redraw only when the node is drawn; the matrix is
 * rebuilt when next read. Conversions between spaces chain the local matrices along the parents,
 * and bounds and hit tests rest on those conversions. Disposal drops listeners and tweens once,
 * while the memory lives on as long as a shared pointer holds it.
 */
#include "platform/scene/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "platform/events/Scratch.h"
#include "platform/render/ColorMatrix.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Stage.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/TweenTarget.h"

namespace platform::scene {

DisplayObject::DisplayObject() = default;

// The matrix is copied, so the caller keeps its own. Null on an object without one is no change;
// any other call counts as a change, even with equal contents, because they are not compared.
void DisplayObject::setColorMatrix(const render::ColorMatrix* matrix) {
    if (!matrix && !_colorMatrix) return;
    if (!matrix) _colorMatrix.reset();
    else if (_colorMatrix) *_colorMatrix = *matrix;
    else _colorMatrix = std::make_unique<render::ColorMatrix>(*matrix);
    changed();
}

DisplayObject::~DisplayObject() {
    // Nothing may run on an object that is gone, disposed or not.
    tween::Juggler::targetDisposed(dynamic_cast<const void*>(static_cast<const EventDispatcher*>(this)));
}

void DisplayObject::transformed() {
    _matrixDirty = true;
    changed();
}

// Each setter counts a change only when the value changes: views that set
// their place on every frame cost a still screen nothing.
void DisplayObject::setX(float v) {
    if (v != _x) _x = v, transformed();
}
void DisplayObject::setY(float v) {
    if (v != _y) _y = v, transformed();
}
void DisplayObject::setPosition(float x, float y) {
    if (x == _x && y == _y) return;
    _x = x;
    _y = y;
    transformed();
}
void DisplayObject::setPivotX(float v) {
    if (v != _pivotX) _pivotX = v, transformed();
}
void DisplayObject::setPivotY(float v) {
    if (v != _pivotY) _pivotY = v, transformed();
}
// The bounds are taken in the object's own space, so its scale and rotation play no part. Since x
// and y stay as they are, the picture moves: with bounds from 0 to 100 the pivot becomes 50, and
// the centre now lies where local 0 was if the pivot was 0 before.
void DisplayObject::alignPivotToCentre() {
    Rectangle b = getBounds(this);
    _pivotX = b.x + b.width / 2;
    _pivotY = b.y + b.height / 2;
    transformed();
}
// Scale goes through setDrawnState because a scale of 0 hides the object. Going from 1 to 0 needs
// one more frame to erase it, yet isDrawn() is already false afterwards, so the state before the
// change has to count too.
void DisplayObject::setScaleX(float v) {
    if (v != _scaleX) setDrawnState([&] { _scaleX = v, _matrixDirty = true; });
}
void DisplayObject::setScaleY(float v) {
    if (v != _scaleY) setDrawnState([&] { _scaleY = v, _matrixDirty = true; });
}
void DisplayObject::setScale(float v) {
    if (v != _scaleX || v != _scaleY) setDrawnState([&] { _scaleX = _scaleY = v, _matrixDirty = true; });
}
// Wraps by whole turns before comparing: 4 is stored as 4 - 6.283 = -2.283, and setting 4 again is
// then no change.
void DisplayObject::setRotation(float r) {
    const float pi = std::numbers::pi_v<float>;
    while (r < -pi) r += 2 * pi;
    while (r > pi) r -= 2 * pi;
    if (r != _rotation) _rotation = r, transformed();
}
void DisplayObject::setAlpha(float v) {
    // Clamped before the comparison, so setting 1.5 on an opaque object asks for no redraw.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (v != _alpha) setDrawnState([&] { _alpha = v; });
}
void DisplayObject::setVisible(bool v) {
    if (v != _visible) setDrawnState([&] { _visible = v; });
}
void DisplayObject::setBlendMode(render::BlendMode m) {
    if (m != _blendMode) _blendMode = m, changed();
}

float DisplayObject::width() const { return getBounds(_parent).width; }
float DisplayObject::height() const { return getBounds(_parent).height; }

// At a scale of 0 there is no width to measure, so the scale is first set to 1. It is then
// multiplied by wanted over present width: at scale 0.5 and width 50, asking for 200 gives 0.5 * 4
// = 2. An object that still measures 0 keeps its scale.
void DisplayObject::setWidth(float v) {
    if (_scaleX == 0) setScaleX(1);
    float w = width();
    if (w != 0) setScaleX(_scaleX * (v / w));
}

void DisplayObject::setHeight(float v) {
    if (_scaleY == 0) setScaleY(1);
    float h = height();
    if (h != 0) setScaleY(_scaleY * (v / h));
}

const DisplayObject* DisplayObject::base() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

// The loop ends below the root, so the root's own visibility, alpha and scale are not tested, only
// its stage flag.
bool DisplayObject::isDrawn() const {
    const DisplayObject* o = this;
    for (; o->_parent; o = o->_parent)
        if (!o->hasVisibleArea()) return false;
    return o->_isStage;
}

Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(const_cast<DisplayObject*>(base())); }

void DisplayObject::updateMatrix() const {
    Matrix& m = _matrix;
    float c = 1, s = 0;
    if (_rotation != 0) {
        c = std::cos(_rotation);
        s = std::sin(_rotation);
    }
    m.a = c * _scaleX;
    m.b = s * _scaleX;
    m.c = -s * _scaleY;
    m.d = c * _scaleY;
    // Places the pivot at (x, y) whatever the scale and rotation. Unrotated, with x = 100, pivotX
    // = 10 and scaleX = 2, tx is 100 - 20 = 80, and local 10 lands on 80 + 2 * 10 = 100.
    m.tx = _x - _pivotX * m.a - _pivotY * m.c;
    m.ty = _y - _pivotX * m.b - _pivotY * m.d;
    _matrixDirty = false;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* target) const {
    if (target == this) return {};
    if (target && target == _parent) return transformationMatrix();
    // Up to the nearest common ancestor (null: the roots): the deeper of the
    // two climbs to the other's depth, then both climb until they meet.
    auto depth = [](const DisplayObject* o) {
        int d = 0;
        for (; o; o = o->_parent) ++d;
        return d;
    };
    const DisplayObject* mine = this;
    const DisplayObject* theirs = target;
    int myDepth = depth(mine), theirDepth = depth(theirs);
    for (; myDepth > theirDepth; --myDepth) mine = mine->_parent;
    for (; theirDepth > myDepth; --theirDepth) theirs = theirs->_parent;
    while (mine != theirs) mine = mine->_parent, theirs = theirs->_parent;
    // Null when the target is null or lies in another tree. The climb below then runs past the
    // root and takes in the root's own matrix as well.
    const DisplayObject* common = mine;
    Matrix up;
    for (const DisplayObject* o = this; o != common; o = o->_parent) up = up.then(o->transformationMatrix());
    if (target == common) return up;
    // The way from the common ancestor down to the target is the inverse of the target's own
    // climb.
    Matrix targetUp;
    for (const DisplayObject* o = target; o != common; o = o->_parent)
        targetUp = targetUp.then(o->transformationMatrix());
    return up.then(targetUp.inverted());
}

Rectangle DisplayObject::boundsOfLocalRect(const Rectangle& local, const DisplayObject* targetSpace) const {
    if (targetSpace == this) return local;
    Matrix m = getTransformationMatrix(targetSpace);
    Rectangle box = m.transformBounds(local);
    if (m.isInvertible()) return box;
    // A flattening transform leaves no area. Flattened along one axis the
    // object keeps its length along the other (the box already has no
    // height or width); turned, or seen from a collapsed space, it is a point.
    auto finite = [](float v) { return std::isfinite(v); };
    if (box.isEmpty() && finite(box.x) && finite(box.y) && finite(box.width) && finite(box.height)) return box;
    // The point is the rectangle's own corner carried over; if even that is not finite, as when
    // the target space is collapsed, a default rectangle is returned.
    Point o = m.transform(local.x, local.y);
    return finite(o.x) && finite(o.y) ? Rectangle{o.x, o.y, 0, 0} : Rectangle{};
}

// A plain node has no content, so its bounds are the single point of its origin.
Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return boundsOfLocalRect({0, 0, 0, 0}, targetSpace);
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).transform(local); }
Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(Point local, bool forTouch) {
    if (_disposed) return nullptr;
    if (forTouch && (!_visible || !_touchable)) return nullptr;
    // Asks for the bounds in the object's own space, where the point already is, so a subclass
    // that overrides getBounds is hit by its own bounds.
    return getBounds(this).contains(local) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    // Keeps the object alive during the call: the parent may hold the last reference, and removal
    // would otherwise destroy the object while its own method runs.
    auto self = shared();
    if (_parent) _parent->removeChild(this, dispose);
    else if (dispose) this->dispose();
}

void DisplayObject::dispose() {
    if (_disposed) return;
    // Must come before the flag is set: changed() asks isDrawn(), which is false for a disposed
    // object below the root, and the redraw that erases it would be lost.
    changed();  // a disposed object draws nothing
    _disposed = true;
    removeEventListeners();
    tween::Juggler::targetDisposed(tween::TweenTarget::identityOf(this));
}

events::EventDispatcher* DisplayObject::bubbleParent() const { return _parent; }

void DisplayObject::dispatchEvent(events::Event& event) {
    // Keep the whole bubble chain alive: a listener may remove and drop any of it.
    events::Scratch<std::shared_ptr<DisplayObject>> keep;
    // Objects not owned by a shared pointer are passed over, and an event that does not bubble
    // needs only the first object held.
    for (DisplayObject* o = this; o; o = o->_parent) {
        if (auto s = o->shared()) keep->push_back(std::move(s));
        if (!event.bubbles()) break;
    }
    events::EventDispatcher::dispatchEvent(event);
}

bool DisplayObject::tweenGet(std::string_view n, double& v) const {
    if (n == "x") v = _x;
    else if (n == "y") v = _y;
    else if (n == "pivotX") v = _pivotX;
    else if (n == "pivotY") v = _pivotY;
    else if (n == "scaleX" || n == "scale") v = _scaleX;
    else if (n == "scaleY") v = _scaleY;
    else if (n == "rotation") v = _rotation;
    else if (n == "alpha") v = _alpha;
    else if (n == "width") v = width();
    else if (n == "height") v = height();
    else return false;
    return true;
}

// Values go through the ordinary setters, so clamping, the dirty matrix and redraws work as they
// do for direct calls. An unknown name returns false and changes nothing.
bool DisplayObject::tweenSet(std::string_view n, double value) {
    float v = float(value);
    if (n == "x") setX(v);
    else if (n == "y") setY(v);
    else if (n == "pivotX") setPivotX(v);
    else if (n == "pivotY") setPivotY(v);
    else if (n == "scaleX") setScaleX(v);
    else if (n == "scaleY") setScaleY(v);
    else if (n == "scale") setScale(v);
    else if (n == "rotation") {
        // Going from 0 to 7, a tween stores 3.2 as it is, where setRotation would store 3.2 -
        // 6.283 = -3.083 and make the value jump. The result may stay outside [-pi, pi] until
        // setRotation is next called.
        if (v != _rotation) _rotation = v, transformed();  // unwrapped while tweening
    }
    else if (n == "alpha") setAlpha(v);
    else if (n == "width") setWidth(v);
    else if (n == "height") setHeight(v);
    else return false;
    return true;
}

}  // namespace platform::scene

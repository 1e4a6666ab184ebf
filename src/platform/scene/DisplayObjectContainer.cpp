/*
 * Keeps an ordered list of shared child pointers and, in step with it, the parent link inside each
 * child. Adding and removing send events whose listeners can change the tree in mid-call, so the
 * code holds its own pointers and checks positions again afterwards. Drawing walks the list
 * forwards and hit testing backwards, so the topmost child wins. A broadcast first collects the
 * listening objects of the whole subtree, then dispatches to them in turn.
 */
#include "platform/scene/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/events/Scratch.h"
#include "platform/render/Painter.h"

namespace platform::scene {
namespace {
// Reading needs an existing slot, inserting may also use the one past the last: with 3 children, 3
// passes only with allowEnd.
void rangeCheck(int index, int size, bool allowEnd) {
    if (index < 0 || index > size || (!allowEnd && index == size))
        throw RangeError("Invalid child index " + std::to_string(index));
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child that now belongs to another parent keeps that link; links to this object would
    // dangle.
    for (auto& c : _children)
        if (c->_parent == this) c->setParent(nullptr);
}

DisplayObject* DisplayObjectContainer::addChild(const Ptr& child) { return addChildAt(child, numChildren()); }

DisplayObject* DisplayObjectContainer::addChildAt(const Ptr& child, int index) {
    if (!child) throw std::invalid_argument("Cannot add a null child");
    if (child.get() == this) throw std::invalid_argument("An object cannot be added as a child of itself");
    // Refuses a cycle: contains climbs the parent links, and a loop in them would never reach
    // null.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get()); asContainer && asContainer->contains(this))
        throw std::invalid_argument("An object cannot be added as a child of its own descendant");
    rangeCheck(index, numChildren(), true);
    if (child->_parent == this) {
        // The list does not grow here, so the end position is one less: with 3 children, index 3
        // becomes 2.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child.get();
    }
    // The caller's reference may be an element of the old parent's list, which the next step
    // erases, so a copy holds the child.
    Ptr keep = child;
    if (child->_parent) child->_parent->removeChild(child.get(), false);
    // Listeners that ran during that removal may have shrunk this list since the range check.
    index = std::min(index, numChildren());
    _children.insert(_children.begin() + index, keep);
    keep->setParent(this);
    changed();
    // Listeners find the child already in the list with its parent set. A container broadcasts the
    // stage event so that its descendants hear it too.
    keep->dispatchEventWith(events::Event::ADDED, true);
    if (isOnStage()) {
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(keep.get()))
            c->broadcastEventWith(events::Event::ADDED_TO_STAGE);
        else
            keep->dispatchEventWith(events::Event::ADDED_TO_STAGE);
    }
    return keep.get();
}

DisplayObjectContainer::Ptr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectContainer::Ptr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    rangeCheck(index, numChildren(), false);
    Ptr child = _children[size_t(index)];
    // Both events go out before the child leaves the list, so listeners can still see where it
    // was; the local pointer keeps it alive.
    child->dispatchEventWith(events::Event::REMOVED, true);
    if (isOnStage()) {
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()))
            c->broadcastEventWith(events::Event::REMOVED_FROM_STAGE);
        else
            child->dispatchEventWith(events::Event::REMOVED_FROM_STAGE);
    }
    // A listener may have moved it already.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        _children.erase(it);
        child->setParent(nullptr);
        changed();
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Each removal shifts the rest down, so the same index is removed repeatedly: with 5 children,
    // begin 1 and end 3 leave the first and the last.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    int n = numChildren();
    // With 4 children, -1 gives 3, while -5 gives -1 and throws.
    if (index < 0) index += n;  // from the end
    rangeCheck(index, n, false);
    return _children[size_t(index)].get();
}

DisplayObjectContainer::Ptr DisplayObjectContainer::getChildPtrAt(int index) const {
    getChildAt(index);
    return _children[size_t(index < 0 ? index + numChildren() : index)];
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : _children)
        if (c->name() == name) return c.get();
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return int(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("Not a child of this container");
    rangeCheck(index, numChildren(), false);
    if (old == index) return;
    Ptr keep = _children[size_t(old)];
    _children.erase(_children.begin() + old);
    // The index is the place after the move: A in [A, B, C] sent to 2 first leaves [B, C], then
    // lands behind C.
    _children.insert(_children.begin() + index, keep);
    changed();
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("Not a child of this container");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    rangeCheck(a, numChildren(), false);
    rangeCheck(b, numChildren(), false);
    if (a == b) return;
    std::swap(_children[size_t(a)], _children[size_t(b)]);
    changed();
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    // Stable, so children that compare equal keep their drawing order; less must return false for
    // equal items.
    std::stable_sort(_children.begin(), _children.end(), [&](const Ptr& x, const Ptr& y) { return less(*x, *y); });
    changed();
}

void DisplayObjectContainer::setClipRect(std::optional<Rectangle> r) {
    if (r == _clipRect) return;
    _clipRect = r;
    changed();
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (; o; o = o->parent())
        if (o == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    // Children without any extent (empty containers) add nothing.
    std::optional<Rectangle> united;
    for (const auto& c : _children) {
        Rectangle b = c->getBounds(targetSpace);
        // A child that is flat in one direction only still counts.
        if (b.width <= 0 && b.height <= 0) continue;
        united = united ? united->unite(b) : b;
    }
    if (!united) return DisplayObject::getBounds(targetSpace);
    Rectangle r = *united;
    if (_clipRect) r = r.intersection(boundsOfLocalRect(*_clipRect, targetSpace));
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local, bool forTouch) {
    if (isDisposed()) return nullptr;
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (_clipRect && !_clipRect->contains(local)) return nullptr;
    events::Scratch<Ptr> snapshot;
    snapshot->assign(_children.begin(), _children.end());
    for (auto it = snapshot->rbegin(); it != snapshot->rend(); ++it) {
        DisplayObject* child = it->get();
        if (forTouch && (!child->visible() || !child->touchable())) continue;
        Matrix m = child->transformationMatrix();
        if (!m.isInvertible()) continue;  // flattened: it covers nothing
        // The child's matrix maps its space into this one, so the way down is the inverse: for a
        // child moved by tx 10, x 15 becomes 5.
        Point p = m.inverted().transform(local);
        if (DisplayObject* hit = child->hitTest(p, forTouch)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(render::Painter& painter) {
    if (_clipRect) painter.pushClipRect(*_clipRect);
    // Taken after the clip is pushed and put back after each drawn child, so that one child's
    // transform, alpha or blend mode does not reach the next.
    const render::Painter::State saved = painter.state();
    for (const auto& child : _children) {
        DisplayObject& c = *child;
        if (!c.hasVisibleArea()) continue;
        painter.enter(c.transformationMatrix(), c._alpha, c._blendMode);
        if (c._colorMatrix) painter.enterColorMatrix(*c._colorMatrix);
        c.render(painter);
        painter.state() = saved;
    }
    if (_clipRect) painter.popClipRect();
}

void DisplayObjectContainer::dispose() {
    if (isDisposed()) return;
    // The loop runs over a copy, so it stays valid if disposing a child alters the list.
    auto children = _children;
    for (auto& c : children) c->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::collect(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out,
                                     std::vector<DisplayObject*>& raw) {
    // A container goes in ahead of its children, so parents hear a broadcast first. The shared
    // pointers in out keep the objects behind raw alive during the calls.
    if (hasEventListener(type)) {
        out.push_back(shared());
        raw.push_back(this);
    }
    for (const auto& c : _children) {
        if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c.get())) {
            cc->collect(type, out, raw);
        } else if (c->hasEventListener(type)) {
            out.push_back(c);
            raw.push_back(c.get());
        }
    }
}

void DisplayObjectContainer::broadcastEvent(events::Event& event) {
    // Fixed before the first call: objects added meanwhile hear the next one.
    events::Scratch<std::shared_ptr<DisplayObject>> keep;
    events::Scratch<DisplayObject*> targets;
    collect(event.type(), *keep, *targets);
    for (DisplayObject* t : *targets) {
        if (t->isDisposed()) continue;
        // One event object serves every target and is reset before each; type and data are copied
        // out first, since reset rewrites the event.
        std::string type = event.type();
        data::Value data = event.data();
        event.reset(type, false, std::move(data));
        t->dispatchEvent(event);
    }
}

void DisplayObjectContainer::broadcastEventWith(std::string_view type, data::Value data) {
    events::Event e(type, false, std::move(data));
    broadcastEvent(e);
}

}  // namespace platform::scene

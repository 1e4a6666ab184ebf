#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/scene/DisplayObject.h"

namespace platform::scene {

// Thrown for a child index outside the container's children.
class RangeError : public std::out_of_range {
public:
    explicit RangeError(const std::string& message) : std::out_of_range(message) {}
};

// A display object with children, drawn in child order (the last on top).
class DisplayObjectContainer : public DisplayObject {
public:
    using Ptr = std::shared_ptr<DisplayObject>;

    // Children that outlive the container (someone else holds them) are left
    // without a parent.
    ~DisplayObjectContainer() override;

    // Adds on top; a child of another container moves here; a child of this
    // one moves to the top. Returns the child.
    DisplayObject* addChild(const Ptr& child);
    DisplayObject* addChildAt(const Ptr& child, int index);
    // Removes a child and hands it back (null when it is no child of this).
    Ptr removeChild(DisplayObject* child, bool dispose = false);
    Ptr removeChildAt(int index, bool dispose = false);
    // Children from `begin` to `end` (inclusive; -1: the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return int(_children.size()); }
    DisplayObject* getChildAt(int index) const;
    Ptr getChildPtrAt(int index) const;
    DisplayObject* getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(int a, int b);
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    // Whether `o` is this container or lies inside it.
    bool contains(const DisplayObject* o) const;
    const std::vector<Ptr>& children() const { return _children; }

    // A rectangle (local) that clips drawing and touches of the children.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> r);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local, bool forTouch = false) override;
    void render(render::Painter& painter) override;
    // Disposes the children too.
    void dispose() override;

    // Dispatches a non-bubbling event to this object and every descendant.
    void broadcastEvent(events::Event& event);
    void broadcastEventWith(std::string_view type, data::Value data = {});

private:
    void collect(std::string_view type, std::vector<std::shared_ptr<DisplayObject>>& out, std::vector<DisplayObject*>& raw);
    std::vector<Ptr> _children;
    std::optional<Rectangle> _clipRect;
};

}  // namespace platform::scene

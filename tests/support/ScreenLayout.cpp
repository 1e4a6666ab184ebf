/*
 * Flattens a display tree into the texts, buttons and small icons that can be seen, then reports
 * those that leave the window or collide. One depth-first walk numbers the items in drawing order,
 * and the overlap rules use those numbers to tell a backing from what is painted on it. The items
 * keep raw pointers to their display objects, and the checks follow these up to the parents, so
 * the tree must stay alive and unchanged until faults() is done. Collecting and checking both
 * derive a scale from the window size, so both need the same size.
 */
#include "support/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/panels/Panel.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/UIButton.h"
#include "core/ui/guiSystem/UIText.h"
#include "core/ui/guiSystem/button/QovButton.h"
#include "platform/scene/Button.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Image.h"
#include "platform/scene/TextField.h"
#include "platform/scene/TouchEvent.h"

namespace testsupport {

namespace {

using platform::scene::DisplayObject;
using platform::scene::DisplayObjectContainer;
using platform::scene::Rectangle;
using Kind = ScreenLayout::Kind;

// The least combined opacity at which an image filling the window counts as a scrim.
constexpr float SCRIM_ALPHA = 0.3f;
// In units of the 480 x 740 design, multiplied by the scale before use: at 1080 x 1920 the scale
// is min(2.25, 2.59) = 2.25, which makes the limit 270 pixels.
constexpr float ICON_MAX_DESIGN = 120;
// Overlaps and overhangs smaller than this (pixels) are rounding.
constexpr float SLACK = 0.5f;

bool isText(const DisplayObject& o) {
    return dynamic_cast<const core::ui::components::textfield::QovTextField*>(&o) ||
           dynamic_cast<const platform::scene::TextField*>(&o) || dynamic_cast<const core::ui::guiSystem::UIText*>(&o);
}

// Besides the button classes, a container with its own touch listener counts. Panels are excluded,
// and so is an object without a parent, as a root that listens for touches would otherwise count
// as one huge button.
bool isButton(const DisplayObject& o) {
    if (dynamic_cast<const platform::scene::Button*>(&o) || dynamic_cast<const core::ui::guiSystem::UIButton*>(&o) ||
        dynamic_cast<const core::ui::guiSystem::button::QovButton*>(&o))
        return true;
    // A widget that acts on a touch itself.
    return dynamic_cast<const DisplayObjectContainer*>(&o) && !dynamic_cast<const core::panels::Panel*>(&o) &&
           o.parent() && o.hasEventListener(platform::scene::TouchEvent::TOUCH);
}

// Looks at direct children only; a null container gives false, which lets callers pass a missing
// parent.
bool holdsButton(const DisplayObjectContainer* c) {
    for (int i = 0; c && i < c->numChildren(); ++i)
        if (c->getChildAt(i)->visible() && isButton(*c->getChildAt(i))) return true;
    return false;
}

bool holdsTextOrButton(const DisplayObjectContainer* c) {
    if (!c) return false;
    for (int i = 0; i < c->numChildren(); ++i) {
        const DisplayObject& child = *c->getChildAt(i);
        if (child.visible() && (isText(child) || isButton(child))) return true;
    }
    return false;
}

// The area the shown parts of an object cover, in stage pixels.
Rectangle shownBounds(const DisplayObject& o) {
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&o);
    // A leaf gives its own bounds, and a QovTextField is treated as a leaf even if it is a
    // container.
    if (!container || dynamic_cast<const core::ui::components::textfield::QovTextField*>(&o)) return o.getBounds(nullptr);
    std::optional<Rectangle> out;
    for (int i = 0; i < container->numChildren(); ++i) {
        const DisplayObject& child = *container->getChildAt(i);
        if (!child.visible() || child.alpha() <= 0.01f) continue;
        const Rectangle r = shownBounds(child);
        if (r.isEmpty()) continue;
        out = out ? out->unite(r) : r;
    }
    // With nothing shown the result is an empty rectangle, which add() then discards.
    return out.value_or(Rectangle{});
}

// Lists the named ancestors from the outermost inwards, such as "shell/menu", skipping unnamed
// ones and leaving out the object itself.
std::string pathOf(const DisplayObject& o) {
    std::string path;
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (!p->name().empty()) path = p->name() + (path.empty() ? "" : "/") + path;
    return path;
}

struct Walk {
    float width, height, scale;
    std::vector<ScreenLayout::Item> items;
    int order = 0;

    void add(Kind kind, const DisplayObject& o, Rectangle bounds, const std::optional<Rectangle>& clip,
             const std::string& text, bool overlaps = true) {
        // Only the part within the clip counts, so content scrolled out of a clipped list yields
        // no item, and a half-hidden entry is judged by its visible half.
        if (clip) bounds = bounds.intersection(*clip);
        if (bounds.isEmpty()) return;
        std::string label = kind == Kind::Text ? "text \"" + text + "\"" : (kind == Kind::Button ? "button " : "icon ");
        if (kind != Kind::Text) label += o.name().empty() ? std::string("(unnamed)") : o.name();
        const std::string path = pathOf(o);
        if (!path.empty()) label += " in " + path;
        items.push_back({kind, label, bounds, &o, order++, overlaps});
    }

    // Alpha and clip are passed by value, so what a branch adds to them reaches its descendants
    // but not its siblings.
    void visit(DisplayObject& o, float alpha, std::optional<Rectangle> clip) {
        if (!o.visible() || o.isDisposed() || o.scaleX() == 0 || o.scaleY() == 0) return;
        // Opacity multiplies down the tree: a child at 0.5 in a parent at 0.5 counts as 0.25, too
        // faint for a scrim.
        alpha *= o.alpha();
        if (alpha <= 0.01f) return;
        if (auto* t = dynamic_cast<core::ui::components::textfield::QovTextField*>(&o)) {
            if (t->text().empty()) return;
            if (auto local = t->textBounds())
                add(Kind::Text, o, o.getTransformationMatrix(nullptr).transformBounds(*local), clip, t->text());
            return;
        }
        if (auto* t = dynamic_cast<platform::scene::TextField*>(&o)) {
            if (!t->text().empty()) add(Kind::Text, o, t->getTextBounds(nullptr), clip, t->text());
            return;
        }
        if (dynamic_cast<platform::scene::Image*>(&o)) {
            const Rectangle bounds = o.getBounds(nullptr);
            // Tests the unclipped bounds against all four window edges. An opaque background
            // passes as well, which does no harm when it is drawn first and the list is still
            // empty.
            if (alpha >= SCRIM_ALPHA && bounds.left() <= SLACK && bounds.top() <= SLACK &&
                bounds.right() >= width - SLACK && bounds.bottom() >= height - SLACK) {
                items.clear();  // a scrim: what lies beneath is out of play
                return;
            }
            const auto* parent = o.parent();
            // The picture of a button that holds no text or button of its own is the button's
            // face; the button item already stands for it.
            const bool stateImage = parent && isButton(*parent) && !holdsTextOrButton(parent);
            const bool small = bounds.width <= ICON_MAX_DESIGN * scale && bounds.height <= ICON_MAX_DESIGN * scale;
            // A small image matters only near text or a button, meaning among its siblings or its
            // parent's siblings. Other images are taken as decoration and not listed.
            if (small && !stateImage && (holdsTextOrButton(parent) || (parent && holdsTextOrButton(parent->parent())))) {
                // Icons that are neither in a button nor beside one are still checked against the
                // window's edge, but take no part in the overlap checks.
                const bool ofAButton = parent && (isButton(*parent) || holdsButton(parent));
                add(Kind::Icon, o, bounds, clip, {}, ofAButton);
            }
            return;
        }
        // Added before the children are visited, so a button gets a lower order than its label;
        // restsOn() relies on that.
        if (isButton(o)) add(Kind::Button, o, shownBounds(o), clip, {});
        auto* container = dynamic_cast<DisplayObjectContainer*>(&o);
        if (!container) return;
        if (const auto& own = container->clipRect()) {
            const Rectangle r = o.getTransformationMatrix(nullptr).transformBounds(*own);
            // Nested clips can only narrow the visible area. The container itself was added above
            // with the outer clip, as its own clip concerns its children.
            clip = clip ? clip->intersection(r) : r;
        }
        for (int i = 0; i < container->numChildren(); ++i) visit(*container->getChildAt(i), alpha, clip);
    }
};

bool isAncestor(const DisplayObject* a, const DisplayObject* b) {
    for (const DisplayObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

bool inside(const Rectangle& inner, const Rectangle& outer) {
    return inner.left() >= outer.left() - SLACK && inner.top() >= outer.top() - SLACK &&
           inner.right() <= outer.right() + SLACK && inner.bottom() <= outer.bottom() + SLACK;
}

// `b` lies wholly on `a`, a button or a backing drawn before it, in the same widget.
bool restsOn(const ScreenLayout::Item& b, const ScreenLayout::Item& a) {
    // Text cannot serve as a backing, and a backing must have been drawn first.
    if (a.kind == Kind::Text || a.order > b.order || !inside(b.bounds, a.bounds)) return false;
    // "Same widget" means that the parent of `a` is an ancestor of `b`, at any depth. Without
    // this, a label lying by accident on a foreign button would be excused.
    return a.object->parent() && isAncestor(a.object->parent(), b.object);
}

// `b` rests on a backing drawn after `a`: the backing covers `a` wherever `b` lies.
bool coveredByBacking(const ScreenLayout::Item& b, const ScreenLayout::Item& a, const std::vector<ScreenLayout::Item>& items) {
    // For example, with `a` at order 3, a backing at 5 and `b` at 8, the backing hides `a` under
    // `b`, so the two do not clash. An icon kept out of the overlap checks cannot be that backing.
    if (a.order > b.order) return false;
    for (const auto& c : items)
        if (c.order > a.order && c.order < b.order && c.overlaps && restsOn(b, c)) return true;
    return false;
}

// Accepts the same text drawn twice with a small offset, as for a drop shadow. The labels include
// the path, so both copies need the same named ancestors; position and size may differ by 6 design
// units, or 13.5 pixels at scale 2.25.
bool isShadowPair(const ScreenLayout::Item& a, const ScreenLayout::Item& b, float scale) {
    if (a.kind != Kind::Text || b.kind != Kind::Text || a.label != b.label) return false;
    const float near = 6 * scale;
    return std::abs(a.bounds.x - b.bounds.x) <= near && std::abs(a.bounds.y - b.bounds.y) <= near &&
           std::abs(a.bounds.width - b.bounds.width) <= near && std::abs(a.bounds.height - b.bounds.height) <= near;
}

std::string rect(const Rectangle& r) {
    auto n = [](float v) { return std::to_string(int(std::lround(v))); };
    return "(" + n(r.x) + ", " + n(r.y) + ", " + n(r.width) + " x " + n(r.height) + ")";
}

}  // namespace

std::vector<ScreenLayout::Item> ScreenLayout::items(DisplayObject& root, float windowWidth, float windowHeight) {
    Walk walk{windowWidth, windowHeight, std::min(windowWidth / 480.f, windowHeight / 740.f), {}, 0};
    walk.visit(root, 1, std::nullopt);
    return walk.items;
}

std::string ScreenLayout::describe(const Item& item) { return item.label + " " + rect(item.bounds); }

// Edge reports come first, then one per colliding pair. With the list in drawing order, a pair's
// message names the later-drawn item first.
std::vector<std::string> ScreenLayout::faults(const std::vector<Item>& items, float windowWidth, float windowHeight) {
    std::vector<std::string> out;
    const float scale = std::min(windowWidth / 480.f, windowHeight / 740.f);
    for (const Item& item : items) {
        const Rectangle& r = item.bounds;
        // Half a pixel is forgiven: in a window 480 wide, a right edge at 480.4 passes and one at
        // 481 is reported.
        if (r.left() < -SLACK || r.top() < -SLACK || r.right() > windowWidth + SLACK || r.bottom() > windowHeight + SLACK)
            out.push_back(describe(item) + " reaches past the window's edge");
    }
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item &a = items[i], &b = items[j];
            if (!a.overlaps || !b.overlaps) continue;
            // Of the pairs without text, only two buttons go on to the checks below; a text is
            // checked against all kinds.
            if (a.kind != Kind::Text && b.kind != Kind::Text) {
                if (a.kind == Kind::Icon || b.kind == Kind::Icon) continue;  // icons over icons or buttons
            }
            const Rectangle common = a.bounds.intersection(b.bounds);
            // The shared area must exceed the slack in both directions, so items that merely
            // touch, or share a thin strip, pass.
            if (common.width <= SLACK || common.height <= SLACK) continue;
            // A button and its own label, or a widget nested in another, overlap by design.
            if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
            if (restsOn(a, b) || restsOn(b, a) || isShadowPair(a, b, scale)) continue;
            // Asked both ways round, as the helper answers false when its first argument was drawn
            // before its second.
            if (coveredByBacking(b, a, items) || coveredByBacking(a, b, items)) continue;
            out.push_back(describe(b) + " overlaps " + describe(a));
        }
    return out;
}

}  // namespace testsupport

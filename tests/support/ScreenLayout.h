#pragma once
// What a player reads and presses on the screen as it stands, found by
// walking the scene's display tree in drawing order, and what is wrong with
// how it lies: anything cut by the window's edge, and anything drawn over
// something else.
//
// What counts, when it is shown (visible with all its ancestors, not fully
// transparent, not clipped away) and nothing dims it:
// - buttons: the scene's buttons, the layouts' buttons, and the widgets that
//   act on a touch (a display container with a touch listener of its own that
//   is not a panel);
// - texts: bitmap-font and system-font text fields with a text, by the area
//   their laid-out glyphs cover;
// - icons: small images (at most 120 x 120 design units as shown) that sit in
//   a container beside a text or a button (a coin beside its value, a star on
//   a level tile, a gift icon beside its explanation). Only those of a button
//   or of a container that holds a button count for overlaps (the coin of a
//   pack, the stars of a level tile); the others (a HUD plate, a goal's icon)
//   only for the window's edge.
// An image over the whole window at alpha 0.3 or more (a scrim) puts
// everything drawn before it out of play.
//
// Faults: an item that reaches past the window's edge; two items that overlap,
// except when one holds the other (a label in its button), when one lies
// wholly inside a button or a backing icon drawn before it in the same widget
// (a number on its tile, a count on its plate) or the other lies beneath such
// a backing (a count on a heart over the end of a bar), when both are icons (a filled
// star over its slot), or when two texts are a text and its shadow (the same
// text a few pixels apart).
#include <string>
#include <vector>

#include "platform/scene/Rectangle.h"

namespace platform::scene {
class DisplayObject;
}

namespace testsupport {

class ScreenLayout {
public:
    enum class Kind { Button, Text, Icon };
    struct Item {
        Kind kind;
        std::string label;  // kind, name or text, and the path of names above it
        platform::scene::Rectangle bounds;  // stage pixels, clipped
        const platform::scene::DisplayObject* object;
        int order;  // drawing order
        bool overlaps = true;  // checked against the other items (else only against the window)
    };

    // The items under `root` (the scene's stage), in drawing order.
    static std::vector<Item> items(platform::scene::DisplayObject& root, float windowWidth, float windowHeight);
    // One line per fault.
    static std::vector<std::string> faults(const std::vector<Item>& items, float windowWidth, float windowHeight);
    static std::string describe(const Item& item);
};

}  // namespace testsupport

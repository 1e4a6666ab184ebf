/*
 * Turns a layout XML tree into display objects added under a given parent and entered by name in
 * the caller's dictionary. The build method picks a builder by element name; images and text
 * fields then recurse with the new control as parent, so nested elements live in its coordinates.
 * Numbers are checked before anything is created, and a faulty element is reported and skipped
 * with its subtree while its siblings go on. Textures are looked up by region name during the
 * build, so their atlases must be loaded beforehand.
 */
#include "core/ui/guiSystem/GuiBuilder.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <pugixml.hpp>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/ui/guiSystem/UIButton.h"
#include "core/ui/guiSystem/UICustomButton.h"
#include "core/ui/guiSystem/UIImage.h"
#include "core/ui/guiSystem/UIText.h"
#include "platform/log/Log.h"

namespace core::ui::guiSystem {

using platform::scene::DisplayObjectContainer;

namespace {

constexpr std::string_view LOG = "gui";

std::string trim(std::string_view s) {
    // The two ends close in on each other; text of nothing but white space ends with b equal to e
    // and gives an empty string.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// A layout number: decimal, or hexadecimal after "0x"; the empty text is 0.
bool parseNumber(std::string_view raw, double& out) {
    std::string s = trim(raw);
    // A missing attribute arrives as empty text too and so reads as 0; a scaleX left out is
    // therefore 0, not 1.
    if (s.empty()) {
        out = 0;
        return true;
    }
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // Sixteen hex digits fill 64 bits; longer text is refused rather than capped by strtoull.
        // For example, 0xFF8800 gives 16746496.
        if (s.size() > 2 + 16) return false;
        for (size_t i = 2; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        out = double(std::strtoull(s.c_str() + 2, nullptr, 16));
        return true;
    }
    // On its own strtod would also take inf, nan and hexadecimal floats, so only the characters of
    // plain decimal numbers pass.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Malformed text such as 1-2 passes the character test but stops strtod before the end, and
    // 1e999 overflows to infinity; both are refused here.
    return end && *end == '\0' && std::isfinite(out);
}

// Truncates toward zero, so -3.7 becomes -3, not -4.
double cut(double v) { return std::trunc(v); }
float radians(double degrees) { return float(degrees * std::numbers::pi / 180.0); }

}  // namespace

// What one buildUI call shares down its recursion. The dictionary belongs to the caller and must
// outlive the build; problems may be null, and faults are then only logged.
struct GuiBuilder::Build {
    ControlDictionary& dictionary;
    float scale;
    std::string source;
    std::vector<std::string>* problems;

    void report(const std::string& text) {
        std::string line = (source.empty() ? std::string("layout") : source) + ": " + text;
        platform::log::error(LOG, line);
        if (problems) problems->push_back(line);
    }

    // The element as messages name it.
    static std::string label(const pugi::xml_node& e) {
        return std::string(e.name()) + " \"" + e.attribute("name").value() + "\"";
    }

    // The number of an attribute within [min, max]; false (reported) otherwise.
    bool number(const pugi::xml_node& e, const char* attribute, double min, double max, double& out) {
        const char* text = e.attribute(attribute).value();
        if (!parseNumber(text, out)) {
            report(label(e) + ": " + attribute + " \"" + text + "\" is not a number; the element is skipped");
            return false;
        }
        // Both limits are themselves allowed: a color of 0xFFFFFF passes, 0x1000000 does not.
        if (out < min || out > max) {
            report(label(e) + ": " + attribute + " \"" + text + "\" is out of range; the element is skipped");
            return false;
        }
        return true;
    }

    struct Placement {
        double x = 0, y = 0, scaleX = 0, scaleY = 0, rotation = 0;
    };
    // Buttons: x and y times the scale, cut; their own scale and rotation.
    void placeButton(platform::scene::DisplayObject& button, const Placement& p) const {
        // The cut comes after the scaling: x 10.5 at scale 1.5 is 15.75 and ends as 15.
        button.setPosition(float(cut(p.x * scale)), float(cut(p.y * scale)));
        button.setScaleX(float(p.scaleX));
        button.setScaleY(float(p.scaleY));
        button.setRotation(radians(p.rotation));
    }
    // Stops at the first bad number, so an element gets one report at most from here, and p may be
    // partly filled when the result is false.
    bool placement(const pugi::xml_node& e, Placement& p) {
        const double m = MAX_COORDINATE;
        return number(e, "x", -m, m, p.x) && number(e, "y", -m, m, p.y) && number(e, "scaleX", -m, m, p.scaleX) &&
               number(e, "scaleY", -m, m, p.scaleY) && number(e, "rotation", -m, m, p.rotation);
    }
};

GuiBuilder::GuiBuilder(app::IApplicationContext& context)
    : _context(context), _textures(context.getRealization<assets::textureManager::ITextureManager>()) {}

// Asks the context again while no texture manager is known, so the builder may be created before
// the manager is available. Null covers a missing manager as well as a region that was not found,
// and callers report both the same way.
std::shared_ptr<platform::texture::Texture> GuiBuilder::region(const std::string& name) {
    if (!_textures) _textures = _context.getRealization<assets::textureManager::ITextureManager>();
    return _textures ? _textures->getTextureInAtlas(name) : nullptr;
}

ControlDictionary& GuiBuilder::buildUI(const pugi::xml_node& layout, DisplayObjectContainer& parent,
                                       ControlDictionary& dictionary, float scale, std::string_view source,
                                       std::vector<std::string>* problems) {
    if (!layout) return dictionary;
    Build b{dictionary, scale, std::string(source), problems};
    // A document node has no name to choose by, so the build starts at its first element, past any
    // declaration or comment. Without one, the document itself is passed on, matches no kind and
    // builds nothing.
    pugi::xml_node element = layout;
    if (layout.type() == pugi::node_document)
        for (pugi::xml_node child = layout.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) {
                element = child;
                break;
            }
    build(element, parent, b);
    return dictionary;
}

// An unknown element name is ignored without a report, and its children with it.
void GuiBuilder::build(const pugi::xml_node& element, DisplayObjectContainer& parent, Build& b) {
    std::string_view kind = element.name();
    if (kind == "ui") {
        for (pugi::xml_node menu : element.children("menu"))
            for (pugi::xml_node data : menu.children("menudata")) buildChildren(data, parent, b);
    } else if (kind == "uiElement") {
        buildImage(element, parent, b);
    } else if (kind == "textField") {
        buildText(element, parent, b);
    } else if (kind == "uiButton") {
        // Presence and value mean different things here: a missing upSprite is a fault, while one
        // that is present but empty says that the looks are described by child elements.
        pugi::xml_attribute up = element.attribute("upSprite");
        if (!up) b.report(Build::label(element) + ": no upSprite; the element is skipped");
        else if (std::string_view(up.value()).empty()) buildCustomButton(element, parent, b);
        else buildButton(element, parent, b);
    }
}

// Document order becomes child order, so later elements lie on top of earlier ones.
void GuiBuilder::buildChildren(const pugi::xml_node& element, DisplayObjectContainer& parent, Build& b) {
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element) build(child, parent, b);
}

void GuiBuilder::buildImage(const pugi::xml_node& e, DisplayObjectContainer& parent, Build& b) {
    Build::Placement p;
    if (!b.placement(e, p)) return;
    std::string name = e.attribute("name").value();
    std::shared_ptr<Control> control;
    // With the attribute the region must be found; without it a plain control is made, which
    // serves as a container for the nested elements.
    if (pugi::xml_attribute texture = e.attribute("texture")) {
        auto t = region(texture.value());
        if (!t) {
            b.report(Build::label(e) + ": region \"" + texture.value() +
                     "\" is in no loaded atlas; the element is skipped");
            return;
        }
        control = std::make_shared<UIImage>(name, _context, std::make_shared<platform::scene::Image>(t));
    } else {
        control = std::make_shared<Control>(name, _context);
    }
    parent.addChild(control);
    // Names are not checked for duplicates: a later element takes over the entry, while both
    // controls stay in the display tree.
    b.dictionary[name] = control;
    // Only scale 1 cuts to whole numbers: x 10.5 becomes 10 there, but 15.75 at scale 1.5.
    if (b.scale == 1) control->setPosition(float(cut(p.x)), float(cut(p.y)));
    else control->setPosition(float(p.x * b.scale), float(p.y * b.scale));
    // A one-unit strip stretched by its scale gets the resolution too; a
    // control without extent keeps scale 1.
    float w = control->width(), h = control->height();
    // At layout scale 2, scaleX 300 becomes 600 for a control 1 wide and stays 300 for one 64
    // wide. Width and height are read before either scale or the rotation is set, since those
    // would change them.
    if (w != 0) control->setScaleX(float(w == 1 && b.scale != 1 ? p.scaleX * b.scale : p.scaleX));
    if (h != 0) control->setScaleY(float(h == 1 && b.scale != 1 ? p.scaleY * b.scale : p.scaleY));
    control->setRotation(radians(p.rotation));
    // Comes last, because nested elements would otherwise count in the width and height measured
    // above.
    buildChildren(e, *control, b);
}

void GuiBuilder::buildText(const pugi::xml_node& e, DisplayObjectContainer& parent, Build& b) {
    Build::Placement p;
    double width = 0, height = 0, size = 0, color = 0;
    // The chain stops at the first fault, before anything has been created or added to the parent.
    if (!b.placement(e, p) || !b.number(e, "width", 0, MAX_TEXT_BOX, width) ||
        !b.number(e, "height", 0, MAX_TEXT_BOX, height) || !b.number(e, "size", 0, MAX_FONT_SIZE, size) ||
        !b.number(e, "color", 0, 0xFFFFFF, color))
        return;
    std::string align = e.attribute("align").value();
    if (align != "left" && align != "center" && align != "right") {
        // An absent or empty align falls back to left without a word; an unknown one is reported,
        // yet the element is still built.
        if (!align.empty()) b.report(Build::label(e) + ": align \"" + align + "\" is not left, center or right; left is used");
        align = "left";
    }
    std::string name = e.attribute("name").value();
    UITextFormat format(int(width), int(height), e.attribute("text").value(), e.attribute("font").value(),
                        float(size), uint32_t(color), align, false);
    auto text = std::make_shared<UIText>(name, format, _context);
    parent.addChild(text);
    b.dictionary[name] = text;
    // The attribute's presence counts, not just its value: a rotation given as 0 places the box by
    // its centre, while a missing one, which also reads as 0, places it by its corner. With x 10
    // and width 100 at scale 2 the position is 120 in the first case and 20 in the second.
    pugi::xml_attribute rotation = e.attribute("rotation");
    if (rotation && p.rotation == 0) {
        // The origin is the centre of the text box, where the field is centred.
        text->setPosition(float(cut((p.x + width / 2) * b.scale)), float(cut((p.y + height / 2) * b.scale)));
    } else {
        // The box's top-left corner at (x, y), turning about that corner.
        text->setPivotX(float(-width / 2));
        // The field is centred on the control's origin, so a 100 x 40 box has its top-left corner,
        // and thus the pivot, at (-50, -20).
        text->setPivotY(float(-height / 2));
        text->setPosition(float(cut(p.x * b.scale)), float(cut(p.y * b.scale)));
        text->setRotation(radians(p.rotation));
    }
    // The scale goes to the inner field rather than the control, so the elements nested in the
    // control are not stretched with the text.
    text->textfield()->setScaleX(float(p.scaleX));
    text->textfield()->setScaleY(float(p.scaleY));
    buildChildren(e, *text, b);
}

// Elements nested in this kind of button are not built, unlike those in images and text fields.
void GuiBuilder::buildButton(const pugi::xml_node& e, DisplayObjectContainer& parent, Build& b) {
    Build::Placement p;
    double width = 0, height = 0, size = 0, color = 0;
    if (!b.placement(e, p) || !b.number(e, "width", 0, MAX_TEXT_BOX, width) ||
        !b.number(e, "height", 0, MAX_TEXT_BOX, height) || !b.number(e, "size", 0, MAX_FONT_SIZE, size) ||
        !b.number(e, "color", 0, 0xFFFFFF, color))
        return;
    std::string name = e.attribute("name").value();
    std::string upName = e.attribute("upSprite").value();
    auto up = region(upName);
    if (!up) {
        b.report(Build::label(e) + ": region \"" + upName + "\" is in no loaded atlas; the element is skipped");
        return;
    }
    // Down and hover looks are not essential: a region that is not found is reported, and the
    // button is built without it.
    auto optional = [&](const char* attribute) -> std::shared_ptr<platform::texture::Texture> {
        std::string regionName = e.attribute(attribute).value();
        auto t = region(regionName);
        if (!t) b.report(Build::label(e) + ": " + attribute + " region \"" + regionName + "\" is in no loaded atlas");
        return t;
    };
    pugi::xml_attribute downAttr = e.attribute("downSprite"), hoverAttr = e.attribute("hoverSprite");
    std::shared_ptr<platform::texture::Texture> down, hover;
    // A look that repeats the one before it stays null: with up a, down a and hover b, only b is
    // looked up. A missing downSprite compares as empty text, so an empty hoverSprite is then
    // passed over too.
    if (downAttr && upName != downAttr.value()) down = optional("downSprite");
    if (hoverAttr && std::string_view(hoverAttr.value()) != downAttr.value()) hover = optional("hoverSprite");
    UITextFormat format(int(width), int(height), e.attribute("text").value(), e.attribute("font").value(),
                        float(size), uint32_t(color), "left", false);
    auto button = std::make_shared<UIButton>(name, _context, up, down, format, nullptr, hover);
    parent.addChild(button);
    b.dictionary[name] = button;
    b.placeButton(*button, p);
}

void GuiBuilder::buildCustomButton(const pugi::xml_node& e, DisplayObjectContainer& parent, Build& b) {
    Build::Placement p;
    if (!b.placement(e, p)) return;
    // The looks' contents go into a dictionary of their own, which is dropped.
    ControlDictionary looks;
    // Shares the problem list, so faults inside a look still reach the caller, while names used
    // there cannot replace entries in the caller's dictionary.
    Build inner{looks, b.scale, b.source, b.problems};
    // Merges all child elements of one state into a single sprite. Null means there is no such
    // element; one that is present but empty gives an empty sprite.
    auto look = [&](const char* state) -> std::shared_ptr<platform::scene::Sprite> {
        pugi::xml_node first = e.child(state);
        if (!first) return nullptr;
        auto container = std::make_shared<platform::scene::Sprite>();
        for (pugi::xml_node s : e.children(state)) buildChildren(s, *container, inner);
        return container;
    };
    auto up = look("upState");
    // Only the up look gets a substitute; the down and hover looks are passed on as null when
    // absent.
    if (!up) {
        b.report(Build::label(e) + ": no upState; its up look is empty");
        up = std::make_shared<platform::scene::Sprite>();
    }
    std::string name = e.attribute("name").value();
    // C++ leaves open which of the two looks among the arguments is built first, so their reports
    // may come in either order.
    auto button = std::make_shared<UICustomButton>(name, _context, up, e.attribute("text").value(), look("downState"),
                                                   look("hoverState"));
    parent.addChild(button);
    b.dictionary[name] = button;
    // The contents of the looks were already placed with the layout scale, so putting it into the
    // button's own scale as well would apply it twice.
    b.placeButton(*button, p);
}

}  // namespace core::ui::guiSystem

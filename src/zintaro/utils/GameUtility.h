#pragma once
// Small helpers of the game: time and number formatting, fitting a text into
// its box, and the colour shuffle of a level; and older helpers for loose
// data, XML records, buttons, image placement and colour effects.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Value.h"
#include "platform/render/ColorMatrix.h"
#include "zintaro/utils/GameRandom.h"
#include "zintaro/utils/IRandomSource.h"

namespace pugi {
class xml_node;
}
namespace core::ui::guiSystem::button {
class QovButton;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace platform::scene {
class DisplayObject;
class DisplayObjectContainer;
class Image;
}
namespace platform::texture {
class Texture;
}

namespace zintaro::utils {

class GameUtility {
public:
    // A text that does not fit its box at any size stops shrinking here.
    static constexpr double MIN_AUTOSIZE_FONT_SIZE = 6;

    // "m:ss" of the whole seconds in ms (the fraction of a second is cut).
    static std::string millisecondsToTime(double ms);
    // Minutes without a leading zero, ":", seconds with two digits: 65 -> "1:05".
    static std::string secondsToTime(int64_t seconds);
    // 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string addCommas(int64_t n);
    // In place: every index i swaps with j = int(next01() * length), drawn from
    // the whole list.
    static void shuffleIntVector(std::vector<int>& list, const std::function<double()>& next01);

    // Shrinks the font of a text field until its laid-out text fits the box it
    // has now, never below MIN_AUTOSIZE_FONT_SIZE. The field type offers:
    //   double width() const, height() const; void setWidth(double), setHeight(double);
    //   void setAutoSizeBoth(), setAutoSizeNone(); void setAutoScale(bool);
    //   double fontSize() const; void setFontSize(double);
    //   textBounds() with .width and .height (laying the text out when needed).
    template <class TextField>
    static void autosizeTexts(TextField& field) {
        const double w = std::trunc(field.width());
        const double h = std::trunc(field.height());
        field.setAutoSizeBoth();
        field.setAutoScale(true);
        while (true) {
            const auto bounds = field.textBounds();
            if (!(bounds.width > w || bounds.height > h)) break;
            const double next = field.fontSize() - 1;
            if (next < MIN_AUTOSIZE_FONT_SIZE) break;
            field.setFontSize(next);
        }
        field.setAutoSizeNone();
        field.setWidth(w);
        field.setHeight(h);
    }
    // The same for the game's bitmap-font text field.
    static void autosizeTexts(core::ui::components::textfield::QovTextField& field);

    // Every member of a map as name "=" value followed by the separator, in
    // order (texts as they are, other values as JSON); "" for anything else.
    static std::string objectToString(const platform::data::Value& object, std::string_view separator = ";");

    // A shuffled copy: position i swaps with a position drawn from i to the end.
    template <class T>
    static std::vector<T> shuffleArray(std::vector<T> list, IRandomSource& random = GameRandom::rules()) {
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            size_t j = i + size_t(random.next01() * double(n - i));
            if (j >= n) j = n - 1;
            std::swap(list[i], list[j]);
        }
        return list;
    }

    // Parses the XML text (white space around texts ignored) and loads its first element
    // into the target; false (target untouched) when the text is no XML.
    static bool parseVarsToNewObjects(std::string_view xml, platform::data::Value& target, std::string* error = nullptr);
    // When the node's first child is an element, turns its element tree into
    // members of the target (a map; made one when it is not):
    // - an element with elements inside becomes a map of its own, filled the
    //   same way ("ignoreMeContainer" fills the target itself instead);
    // - a leaf with text becomes a value by its "type" attribute: "Number",
    //   "Boolean" (from a number), "Point" ("x,y" as {x, y}), "Array" (a comma
    //   list, else the text's characters), "GridArray" (the text split at "|",
    //   every second group taken, each a row as for "Array"); its text otherwise;
    // - an empty element becomes a map of its attributes, where a name
    //   beginning with "_" is typed by its second character ("n" number, "b"
    //   Boolean, "p" point, "a" list, "g" character grid) and loses the two;
    // - a name met again turns the member into a list of all of them, and
    //   every map built (not the values) is also appended to the list
    //   "_a" + name.
    // At most 1000 children of an element are read.
    static void loadXMLVarsToObject(const pugi::xml_node& node, platform::data::Value& target);
    static bool xmlNodeNameIs(const pugi::xml_node& node, std::string_view name);
    static constexpr int MAX_XML_CHILDREN = 1000;

    // The text of every text field of the button: its label (made when it
    // has none) and any other text field among its contents. Our buttons
    // draw every state (up, over, down) from textures under one label, and
    // their hit area is their bounds.
    static void setButtonText(core::ui::guiSystem::button::QovButton& button, std::string_view text);
    // Scales the image to fit the container's bounds (the smaller factor) and
    // centres it there, as a child of the container.
    static void placeAndAlignImage(platform::scene::DisplayObject& image, platform::scene::DisplayObjectContainer& container);
    // The same, fitting (the smaller factor) or filling (the larger), or
    // without scaling; a factor of 0 counts as 1.
    static void placeAndAlignImage2(platform::scene::DisplayObjectContainer& container, platform::scene::DisplayObject& image,
                                    bool scale = true, bool fit = true);
    // Draws the object in grey: red, green and blue each the average of the
    // three, alpha kept (a colour matrix of the renderer).
    static void setGreyscale(platform::scene::DisplayObject& object);
    // A colour transform whose red, green and blue multipliers and offsets
    // both are the named colour's channels ("red", "green", "blue", "cyan",
    // "magenta", "yellow", "orange", "white", "black"), alpha multiplier and
    // offset 1; white for any other name.
    static platform::render::ColorTransform getColorTransform(std::string_view name);

    // A scrim's image: the texture (a white square) drawn black and unsmoothed,
    // at `width` x `height`; its alpha is the caller's.
    static std::shared_ptr<platform::scene::Image> scrimImage(std::shared_ptr<platform::texture::Texture> texture,
                                                               double width, double height);
};

}  // namespace zintaro::utils

/*
 * Gathers stateless helpers for text formatting, shuffling, display objects and reading variables
 * from XML. The XML part is the largest: parseVarsToNewObjects() parses the text,
 * loadXMLVarsToObject() walks the elements recursively, and the small readers in the unnamed
 * namespace turn texts and attributes into values. Those readers do not fail on bad input but give
 * NaN, false or a plain string. The display helpers change the objects passed to them in place.
 */
#include "zintaro/utils/GameUtility.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/button/QovButton.h"
#include "core/ui/components/textfield/TextFieldAutoSize.h"
#include "platform/render/TextureSmoothing.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Image.h"
#include "platform/scene/TextField.h"

namespace zintaro::utils {

// Part seconds are cut off, not rounded: 59999 ms gives "0:59".
std::string GameUtility::millisecondsToTime(double ms) {
    return secondsToTime(int64_t(std::trunc(ms * 0.001)));
}

// Minutes are not carried into hours: 125 gives "2:05" and 3600 gives "60:00".
std::string GameUtility::secondsToTime(int64_t seconds) {
    const int64_t minutes = int64_t(std::floor(double(seconds) / 60.0));
    std::string rest = std::to_string(seconds % 60);
    if (rest.size() < 2) rest = "0" + rest;
    return std::to_string(minutes) + ":" + rest;
}

std::string GameUtility::addCommas(int64_t n) {
    // Negating n + 1 and adding the 1 back as unsigned keeps the smallest int64_t from
    // overflowing, which a plain -n would do.
    const std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : uint64_t(n));
    std::string out;
    // The first group takes the digits left over from groups of three, or three if none are:
    // 1234567 has a lead of 1 and becomes "1,234,567".
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return n < 0 ? "-" + out : out;
}

// Takes exactly one draw per element, each over the whole list, so a list of a given length always
// moves the random stream on by the same count. Changing the number or order of draws changes the
// result for a given seed.
void GameUtility::shuffleIntVector(std::vector<int>& list, const std::function<double()>& next01) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = size_t(next01() * double(n));
        // A source that returns 1, or rounds up to it, would otherwise index past the end.
        if (j >= n) j = n - 1;
        std::swap(list[i], list[j]);
    }
}

namespace {
// The bitmap-font field in the shape autosizeTexts expects.
struct BitmapFieldFit {
    core::ui::components::textfield::QovTextField& f;
    struct Size {
        double width = 0, height = 0;
    };
    double width() const { return f.width(); }
    double height() const { return f.height(); }
    void setWidth(double w) { f.setWidth(float(w)); }
    void setHeight(double h) { f.setHeight(float(h)); }
    void setAutoSizeBoth() { f.setAutoSize(core::ui::components::textfield::TextFieldAutoSize::BOTH_DIRECTIONS); }
    void setAutoSizeNone() { f.setAutoSize(core::ui::components::textfield::TextFieldAutoSize::NONE); }
    void setAutoScale(bool on) { f.setAutoScale(on); }
    double fontSize() const { return f.fontSize(); }
    void setFontSize(double size) { f.setFontSize(size); }
    Size textBounds() const {
        const auto b = f.textBounds();
        // A field without text bounds counts as 0 by 0.
        return b ? Size{b->width, b->height} : Size{};
    }
};
}  // namespace

void GameUtility::autosizeTexts(core::ui::components::textfield::QovTextField& field) {
    BitmapFieldFit fit{field};
    // The adapter is no QovTextField, so this picks another overload and does not call itself.
    autosizeTexts(fit);
}

std::shared_ptr<platform::scene::Image> GameUtility::scrimImage(std::shared_ptr<platform::texture::Texture> texture,
                                                                double width, double height) {
    auto image = std::make_shared<platform::scene::Image>(std::move(texture));
    image->setColor(0x000000);
    image->setSmoothing(platform::render::TextureSmoothing::None);
    image->setWidth(float(width));
    image->setHeight(float(height));
    return image;
}

// The separator also follows the last pair: one member a with the text x and the separator ";"
// gives "a=x;". Strings are written bare, other values through dump().
std::string GameUtility::objectToString(const platform::data::Value& object, std::string_view separator) {
    std::string out;
    for (const auto& [name, value] : object.asMap()) {
        out += name;
        out += '=';
        out += value.isString() ? value.str() : value.dump();
        out += separator;
    }
    return out;
}

namespace {
using platform::data::List;
using platform::data::Value;

// A number as a script reads one from text: blanks around it allowed, "" is 0,
// anything else NaN.
double numberOf(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return 0;
    const auto last = text.find_last_not_of(" \t\r\n");
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    const std::string trimmed(text.substr(first, last - first + 1));
    char* end = nullptr;
    const double v = std::strtod(trimmed.c_str(), &end);
    // The whole trimmed text has to be used up: "12px" stops at the p and gives NaN, not 12.
    return end == trimmed.c_str() + trimmed.size() ? v : std::numeric_limits<double>::quiet_NaN();
}

// Only the exact word "true" or a non-zero number is true; "True" reads as NaN and is therefore
// false, as is an empty text.
bool booleanOf(std::string_view text) {
    if (text == "true") return true;
    const double v = numberOf(text);
    return !std::isnan(v) && v != 0;
}

// "3,4" gives x 3 and y 4; without a comma the whole text is x, and y is NaN.
Value pointOf(std::string_view text) {
    const auto comma = text.find(',');
    const double x = numberOf(text.substr(0, comma));
    const double y = comma == std::string_view::npos ? std::numeric_limits<double>::quiet_NaN() : numberOf(text.substr(comma + 1));
    return Value::map({{"x", x}, {"y", y}});
}

// A comma list, else the text's characters.
Value listOf(std::string_view text) {
    // Entries stay strings, also when they look like numbers: "1,2" gives "1" and "2", and "12"
    // gives the same two. A trailing comma adds an empty entry, and an empty text gives an empty
    // list. Without commas the split is by byte.
    List out;
    if (text.find(',') != std::string_view::npos) {
        size_t from = 0;
        while (true) {
            const size_t comma = text.find(',', from);
            out.emplace_back(std::string(text.substr(from, comma - from)));
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
    } else {
        for (char c : text) out.emplace_back(std::string(1, c));
    }
    return Value(std::move(out));
}

// The text split at "|", every second group a row.
Value gridOf(std::string_view text) {
    List rows;
    size_t from = 0;
    for (int group = 0;; ++group) {
        const size_t bar = text.find('|', from);
        if (group % 2 == 1) rows.push_back(listOf(text.substr(from, bar - from)));
        if (bar == std::string_view::npos) break;
        from = bar + 1;
    }
    return Value(std::move(rows));
}

// A missing or unknown type attribute leaves the text as a string.
Value leafValue(const pugi::xml_node& leaf) {
    const std::string_view type = leaf.attribute("type").value();
    const std::string_view text = leaf.text().get();
    if (type == "Number") return numberOf(text);
    if (type == "Boolean") return booleanOf(text);
    if (type == "Point") return pointOf(text);
    if (type == "Array") return listOf(text);
    if (type == "GridArray") return gridOf(text);
    return std::string(text);
}

Value attributeRecord(const pugi::xml_node& element) {
    Value record{platform::data::Dict()};
    for (const pugi::xml_attribute& a : element.attributes()) {
        const std::string_view name = a.name(), text = a.value();
        // The letter after the underscore picks the reader and is cut from the key: _nsize="5" is
        // stored as the number 5 under "size". At least one character must remain for the key, so
        // "_n" alone is an ordinary name.
        if (name.size() > 2 && name[0] == '_') {
            const std::string key(name.substr(2));
            switch (name[1]) {
                case 'n': record[key] = numberOf(text); continue;
                case 'b': record[key] = booleanOf(text); continue;
                case 'p': record[key] = pointOf(text); continue;
                case 'a': record[key] = listOf(text); continue;
                case 'g': record[key] = gridOf(text); continue;
                // Leaves only the switch, so an unknown letter falls through to the plain string
                // under the full name, while the cases above go on to the next attribute.
                default: break;
            }
        }
        record[name] = std::string(text);
    }
    return record;
}

bool hasElementChild(const pugi::xml_node& node) {
    for (const pugi::xml_node& c : node.children())
        if (c.type() == pugi::node_element) return true;
    return false;
}
}  // namespace

// On a parse error the target is left untouched and false is returned; error may be null.
bool GameUtility::parseVarsToNewObjects(std::string_view xml, platform::data::Value& target, std::string* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_trim_pcdata);
    if (!parsed) {
        if (error) *error = std::string("not XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
        return false;
    }
    // The default parse options keep no declaration or comments, so the first child is the root
    // element. Its own name is not stored; its children become the target's members.
    loadXMLVarsToObject(doc.first_child(), target);
    return true;
}

void GameUtility::loadXMLVarsToObject(const pugi::xml_node& node, platform::data::Value& target) {
    // Loads nothing when the node is empty or begins with text, even if elements follow.
    if (node.first_child().type() != pugi::node_element) return;
    if (!target.isMap()) target = Value(platform::data::Dict());
    // Counts how often each name was met in this call only, so the first meeting replaces whatever
    // the target already held under that name.
    std::map<std::string, int, std::less<>> met;
    int read = 0;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // The limit counts element children of one node; the rest are dropped silently, and each
        // nested call counts afresh.
        if (read++ >= MAX_XML_CHILDREN) break;
        const std::string name = child.name();
        if (name == "ignoreMeContainer") {
            // The container adds no level: its children land in the same target.
            loadXMLVarsToObject(child, target);
            continue;
        }
        Value value;
        bool built = true;
        // The content decides the kind: child elements give a nested map, text gives a typed leaf,
        // and an empty element gives a record of its attributes. Attributes of an element with
        // child elements are not read.
        if (hasElementChild(child)) {
            value = Value(platform::data::Dict());
            loadXMLVarsToObject(child, value);
        } else if (child.first_child()) {
            value = leafValue(child);
            built = false;
        } else {
            value = attributeRecord(child);
        }
        // Records and nested maps are also kept in a list under "_a" plus the name, so a reader
        // finds a list there even for a single element. The value is copied because it is moved
        // below.
        if (built) target["_a" + name].list().push_back(value);
        Value& member = target[name];
        // The count, not the member's type, tells a repeat, since a single leaf may itself be a
        // list. Three elements named item give first the value, then a list of two, then a list of
        // three.
        const int times = met[name]++;
        if (times == 0) member = std::move(value);
        else if (times == 1) member = Value(List{std::move(member), std::move(value)});
        else member.list().push_back(std::move(value));
    }
}

bool GameUtility::xmlNodeNameIs(const pugi::xml_node& node, std::string_view name) { return name == node.name(); }

void GameUtility::setButtonText(core::ui::guiSystem::button::QovButton& button, std::string_view text) {
    button.setText(text);
    std::function<void(platform::scene::DisplayObjectContainer&)> walk = [&](platform::scene::DisplayObjectContainer& c) {
        for (const auto& child : c.children()) {
            // Fields are tested before containers, so a field gets the text and is not searched
            // further. Every field at any depth gets the same text.
            if (auto* field = dynamic_cast<platform::scene::TextField*>(child.get())) field->setText(text);
            else if (auto* bitmap = dynamic_cast<core::ui::components::textfield::QovTextField*>(child.get())) bitmap->setText(text);
            else if (auto* inner = dynamic_cast<platform::scene::DisplayObjectContainer*>(child.get())) walk(*inner);
        }
    };
    if (button.contents()) walk(*button.contents());
}

void GameUtility::placeAndAlignImage(platform::scene::DisplayObject& image, platform::scene::DisplayObjectContainer& container) {
    placeAndAlignImage2(container, image, true, true);
}

void GameUtility::placeAndAlignImage2(platform::scene::DisplayObjectContainer& container, platform::scene::DisplayObject& image,
                                      bool scale, bool fit) {
    // The container's box without the image in it.
    std::shared_ptr<platform::scene::DisplayObject> held = image.shared();
    int index = -1;
    if (image.parent() == &container) {
        index = container.getChildIndex(&image);
        container.removeChild(&image);
    }
    const platform::scene::Rectangle box = container.getBounds(&container);
    const platform::scene::Rectangle own = image.getBounds(&image);
    if (scale) {
        const float sx = box.width / own.width, sy = box.height / own.height;
        // Fit keeps the whole image inside, otherwise it covers the box. For a 200 by 100 box and
        // a 50 by 50 image the ratios are 4 and 2: fit takes 2, cover takes 4 and overhangs in
        // height.
        float factor = fit ? std::min(sx, sy) : std::max(sx, sy);
        // An empty container gives 0 and an empty image a value that is not finite; the scale is
        // then 1.
        if (factor == 0 || !std::isfinite(factor)) factor = 1;
        image.setScaleX(factor);
        image.setScaleY(factor);
    }
    // Unrotated: a local point p lies at position + (p - pivot) * scale in the container.
    const float sx = image.scaleX(), sy = image.scaleY();
    image.setX(box.x + (box.width - own.width * sx) / 2 - (own.x - image.pivotX()) * sx);
    image.setY(box.y + (box.height - own.height * sy) / 2 - (own.y - image.pivotY()) * sy);
    if (held) {
        // Back at its old depth; an image from elsewhere goes on top.
        if (index >= 0) container.addChildAt(held, index);
        else container.addChild(held);
    }
}

void GameUtility::setGreyscale(platform::scene::DisplayObject& object) {
    const platform::render::ColorMatrix grey = platform::render::ColorMatrix::greyscale();
    object.setColorMatrix(&grey);
}

// An unknown name gives white. Each colour value serves as both multiplier and offset, so "orange"
// sets 1, 0.5 and 0 in both, and "black" is 0.3 rather than 0.
platform::render::ColorTransform GameUtility::getColorTransform(std::string_view name) {
    struct Named {
        std::string_view name;
        float r, g, b;
    };
    static constexpr Named COLOURS[] = {
        {"red", 1, 0, 0},     {"green", 0, 1, 0},  {"blue", 0, 0, 1},      {"cyan", 0, 1, 1},     {"magenta", 1, 0, 1},
        {"yellow", 1, 1, 0},  {"orange", 1, 0.5f, 0}, {"white", 1, 1, 1}, {"black", 0.3f, 0.3f, 0.3f},
    };
    Named c{"white", 1, 1, 1};
    for (const Named& n : COLOURS)
        if (n.name == name) c = n;
    platform::render::ColorTransform t;
    t.redMultiplier = t.redOffset = c.r;
    t.greenMultiplier = t.greenOffset = c.g;
    t.blueMultiplier = t.blueOffset = c.b;
    t.alphaMultiplier = t.alphaOffset = 1;
    return t;
}

}  // namespace zintaro::utils

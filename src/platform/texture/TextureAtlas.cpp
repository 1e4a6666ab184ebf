/*
 * Turns an XML description of a texture sheet into named regions and hands out textures for them.
 * Parsing checks each entry against the sheet's size and gives up at the first fault, so a
 * returned atlas has passed every check. Textures are made on first request and cached by name;
 * changing or removing a region drops its cached texture. They all share the sheet as parent
 * without owning it.
 */
#include "platform/texture/TextureAtlas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace platform::texture {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Leaves `out` untouched when the attribute is absent or bad, so a caller's preset value serves as
// the default of an optional attribute. `why` is set only on failure.
bool readNumber(const pugi::xml_node& node, const char* name, bool required, float& out, std::string& why) {
    auto attr = node.attribute(name);
    if (!attr) {
        if (required) why = std::string("lacks the attribute ") + name;
        return !required;
    }
    std::string text = attr.value();
    char* end = nullptr;
    // `end` must reach the end of the text, so "12px" is refused rather than read as 12.
    double v = std::strtod(text.c_str(), &end);
    // Finite as the float it is kept in, not only as read.
    if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(float(v))) {
        why = std::string("has a bad ") + name + " \"" + text + "\"";
        return false;
    }
    out = float(v);
    return true;
}

std::string describe(const scene::Rectangle& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}

std::unique_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<Texture> texture, std::string_view xml,
                                                    std::string_view fileName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<TextureAtlas> {
        if (error) *error = std::string(fileName) + ": " + why;
        return nullptr;
    };
    if (!texture) return fail("no texture for the atlas");
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return fail(std::string("not valid XML (") + parsed.description() + " at offset " +
                             std::to_string(parsed.offset) + ")");
    auto root = doc.child("TextureAtlas");
    if (!root) return fail("no TextureAtlas root element");
    // Filled locally and returned only at the end: a fault in a later entry discards the regions
    // already read.
    auto atlas = std::make_unique<TextureAtlas>(texture);
    atlas->_imagePath = root.attribute("imagePath").value();
    const float tw = texture->width(), th = texture->height();
    const float eps = 1e-3f;
    int index = 0;
    for (auto node : root.children("SubTexture")) {
        std::string name = node.attribute("name").value();
        // Unnamed entries are reported by position counted from 0, so the third one is "SubTexture
        // #2".
        std::string label = name.empty() ? "SubTexture #" + std::to_string(index) : "region \"" + name + "\"";
        ++index;
        if (name.empty()) return fail(label + " has no name");
        if (atlas->_regions.count(name)) return fail(label + " is named twice");
        Region region;
        std::string why;
        if (!readNumber(node, "x", true, region.rect.x, why) || !readNumber(node, "y", true, region.rect.y, why) ||
            !readNumber(node, "width", true, region.rect.width, why) ||
            !readNumber(node, "height", true, region.rect.height, why))
            return fail(label + " " + why);
        std::string rotated = lower(node.attribute("rotated").value());
        region.rotated = rotated == "true" || rotated == "1";
        bool hasFrame = node.attribute("frameX") || node.attribute("frameY") || node.attribute("frameWidth") ||
                        node.attribute("frameHeight");
        if (hasFrame) {
            // One frame attribute is enough to make a frame; the missing ones fall back to offset
            // 0 and the region's own size.
            scene::Rectangle f{0, 0, region.rect.width, region.rect.height};
            if (!readNumber(node, "frameX", false, f.x, why) || !readNumber(node, "frameY", false, f.y, why) ||
                !readNumber(node, "frameWidth", false, f.width, why) ||
                !readNumber(node, "frameHeight", false, f.height, why))
                return fail(label + " " + why);
            if (f.width <= 0 || f.height <= 0) return fail(label + " has an empty frame " + describe(f));
            region.frame = f;
        }
        const auto& r = region.rect;
        if (r.width <= 0 || r.height <= 0) return fail(label + " has an empty rectangle " + describe(r));
        // A rotated region keeps its upright size in `rect` but covers the swapped size in the
        // sheet. A rotated 30 x 10 region at x = 95 ends at 105, outside a sheet 100 wide.
        float stored_w = region.rotated ? r.height : r.width, stored_h = region.rotated ? r.width : r.height;
        if (r.x < 0 || r.y < 0 || r.x + stored_w > tw + eps || r.y + stored_h > th + eps) {
            std::ostringstream s;
            s << label << " " << describe(r) << " lies outside the " << tw << " x " << th << " image";
            return fail(s.str());
        }
        atlas->_regions.emplace(name, region);
    }
    return atlas;
}

const TextureAtlas::Region* TextureAtlas::getRegion(std::string_view name) const {
    auto it = _regions.find(name);
    return it == _regions.end() ? nullptr : &it->second;
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = _regions.find(name);
    if (it == _regions.end()) return nullptr;
    auto cached = _cache.find(name);
    if (cached != _cache.end()) return cached->second;
    // Passing false for ownership means that disposing one region's texture leaves the sheet
    // intact for the others.
    auto tex = std::make_shared<SubTexture>(_texture, it->second.rect, false, it->second.frame, it->second.rotated);
    _cache.emplace(std::string(name), tex);
    return tex;
}

// An empty prefix matches every name. Matching respects case, though the sorting below ignores it.
std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, region] : _regions)
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    // Order is by text, not by number: "walk_10" comes before "walk_2", so frame numbers need
    // leading zeros to play in sequence.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const auto& name : getNames(prefix)) out.push_back(getTexture(name));
    return out;
}

// Adds or replaces a region. The cached texture must go too, or getTexture would keep returning
// the old rectangle; textures already handed out keep the old one.
void TextureAtlas::addRegion(std::string_view name, Region region) {
    _cache.erase(std::string(name));
    _regions[std::string(name)] = region;
}

// An unknown name is ignored. Textures handed out earlier stay usable, since they hold the sheet
// themselves.
void TextureAtlas::removeRegion(std::string_view name) {
    _cache.erase(std::string(name));
    auto it = _regions.find(name);
    if (it != _regions.end()) _regions.erase(it);
}

void TextureAtlas::dispose() {
    if (_texture) _texture->dispose();
}

}  // namespace platform::texture

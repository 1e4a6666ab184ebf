#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/components/textfield/QovBitmapChar.h"
#include "core/ui/components/textfield/QovCharLocation.h"
#include "platform/render/TextureSmoothing.h"
#include "platform/texture/TextureAtlas.h"

namespace pugi {
class xml_node;
}
namespace platform::scene {
class DisplayObjectContainer;
class Sprite;
}  // namespace platform::scene

namespace core::ui::components::textfield {

// A bitmap font: glyph metrics from a BMFont XML description, glyph pictures
// from the atlas regions "<face>_<decimal code>". It lays a text out in a box:
// line breaks (line feed, carriage return), word wrap at spaces and tabs,
// kerning, alignment and, optionally, shrinking the size until the text fits.
// The font does not own its atlas.
class QovBitmapFont {
public:
    static constexpr float NATIVE_SIZE = -1;
    static constexpr size_t MAX_GLYPHS = 8192;

    // An empty font ("unknown", size 14, no glyphs).
    explicit QovBitmapFont(std::shared_ptr<platform::texture::TextureAtlas> atlas = nullptr);
    // Reads the description at once; throws std::invalid_argument without an
    // atlas or when the description breaks the rules of fromXml.
    QovBitmapFont(std::shared_ptr<platform::texture::TextureAtlas> atlas, const pugi::xml_node& description);
    virtual ~QovBitmapFont() = default;

    // Reads a description file's text. On text that is not XML, or numbers
    // out of range (codes outside Unicode, metrics not finite or beyond a
    // million), returns null with `error` naming the file and the fault.
    static std::unique_ptr<QovBitmapFont> fromXml(std::shared_ptr<platform::texture::TextureAtlas> atlas,
                                                  std::string_view xml, std::string_view fileName, std::string* error);

    const QovBitmapChar* getChar(int code) const;
    void addChar(int code, std::shared_ptr<QovBitmapChar> glyph);

    // Lays the text out in a box of width x height target pixels and adds one
    // image per placed glyph to the container, tinted with the colour's low 24
    // bits, trilinear. Throws std::invalid_argument "Bitmap Font text is
    // limited to 8192 characters." (adding nothing) beyond 8192 glyphs.
    void fillWithImage(platform::scene::DisplayObjectContainer& container, float width, float height,
                       std::string_view text, float fontSize = NATIVE_SIZE, uint32_t color = 0xFFFFFF,
                       std::string_view hAlign = "center", std::string_view vAlign = "center", bool autoScale = true,
                       bool kerning = true);
    // The same images in a new container, default filtering, no glyph limit.
    std::shared_ptr<platform::scene::Sprite> createSprite(float width, float height, std::string_view text,
                                                          float fontSize = NATIVE_SIZE, uint32_t color = 0xFFFFFF,
                                                          std::string_view hAlign = "center",
                                                          std::string_view vAlign = "center", bool autoScale = true,
                                                          bool kerning = true);
    // As fillWithImage, the images drawn with the font's smoothing (the scene
    // batches quads by itself, so the batch is a plain container).
    void fillQuadBatch(platform::scene::DisplayObjectContainer& batch, float width, float height,
                       std::string_view text, float fontSize = NATIVE_SIZE, uint32_t color = 0xFFFFFF,
                       std::string_view hAlign = "center", std::string_view vAlign = "center", bool autoScale = true,
                       bool kerning = true);
    // Joins the words with single spaces, lays them out (glyph limit as
    // above) and tints word k's glyphs with colors[k] (default filtering),
    // counting each word's non-whitespace characters; the colouring ends at
    // the last placed glyph.
    void fillWithImageDifferentColors(platform::scene::DisplayObjectContainer& container, float width, float height,
                                      const std::vector<std::string>& words, const std::vector<uint32_t>& colors,
                                      float fontSize = NATIVE_SIZE, std::string_view hAlign = "center",
                                      std::string_view vAlign = "center", bool autoScale = true, bool kerning = true);

    // The placements of a layout, in layout order; valid until this font lays
    // out the next text.
    const std::vector<QovCharLocation*>& arrangeChars(float width, float height, std::string_view text,
                                                      float fontSize = NATIVE_SIZE, std::string_view hAlign = "center",
                                                      std::string_view vAlign = "center", bool autoScale = true,
                                                      bool kerning = true);

    const std::string& name() const { return _name; }
    float size() const { return _size; }
    float lineHeight() const { return _lineHeight; }
    void setLineHeight(float v) { _lineHeight = v; }
    float baseline() const { return _baseline; }
    platform::render::TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(platform::render::TextureSmoothing s) { _smoothing = s; }
    const std::shared_ptr<platform::texture::TextureAtlas>& atlas() const { return _atlas; }

    // Releases nothing: the atlas and its textures belong to the texture manager.
    virtual void dispose() {}

private:
    bool read(const pugi::xml_node& description, std::string* fault);
    QovCharLocation* takeLocation(const QovBitmapChar* glyph);
    const std::vector<QovCharLocation*>& checkedLayout(float width, float height, std::string_view text,
                                                       float fontSize, std::string_view hAlign,
                                                       std::string_view vAlign, bool autoScale, bool kerning);
    void addImages(platform::scene::DisplayObjectContainer& container, const std::vector<QovCharLocation*>& chars,
                   uint32_t color, platform::render::TextureSmoothing smoothing);

    std::shared_ptr<platform::texture::TextureAtlas> _atlas;
    std::map<int, std::shared_ptr<QovBitmapChar>> _chars;
    std::string _name = "unknown";
    float _size = 14;
    float _lineHeight = 14;
    float _baseline = 14;
    platform::render::TextureSmoothing _smoothing = platform::render::TextureSmoothing::Bilinear;
    // The placement pool: every layout reuses it from the start.
    std::vector<std::unique_ptr<QovCharLocation>> _pool;
    size_t _poolUsed = 0;
    std::vector<QovCharLocation*> _result;
};

}  // namespace core::ui::components::textfield

/*
 * Gives the text tests a working bitmap font without reading a file. synAtlas cuts the glyph
 * pictures from a plain white bitmap, SYN_XML holds the metrics, and FontScope joins the two
 * through QovBitmapFont. A test keeps one FontScope alive and calls font on it, passing its own
 * XML when it wants other metrics over the same pictures.
 */
#pragma once
// A synthetic bitmap font "syn" (native size 10, line height 10) over a small
// atlas on a headless renderer:
//   'a' (97) and 'b' (98): 8 x 10 pictures, advance 10; 'W' (87): 18 x 10,
//   advance 20; the space (32): advance 5, no picture; '|' is not described;
//   kerning a -> b: -2.
#include <memory>
#include <string>

#include "core/ui/components/textfield/QovBitmapFont.h"
#include "platform/render/Renderer.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/TextureAtlas.h"

namespace font_test {

using core::ui::components::textfield::QovBitmapFont;

inline const char* SYN_XML = R"(<?xml version="1.0"?>
<font>
  <info face="syn" size="10" smooth="1"/>
  <common lineHeight="10" base="8"/>
  <kernings count="1"><kerning first="97" second="98" amount="-2"/></kernings>
  <chars count="5">
    <char id="97" x="0" y="0" width="8" height="10" xoffset="0" yoffset="0" xadvance="10"/>
    <char id="98" x="10" y="0" width="8" height="10" xoffset="0" yoffset="0" xadvance="10"/>
    <char id="87" x="20" y="0" width="18" height="10" xoffset="0" yoffset="0" xadvance="20"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
  </chars>
</font>)";

// Regions are named by the face and the character id, syn_97 for 'a', and repeat the rectangles in
// SYN_XML, so the two texts have to change together. The space has no region because its size is 0
// x 0.
inline std::shared_ptr<platform::texture::TextureAtlas> synAtlas() {
    platform::texture::BitmapData bitmap(64, 16, 0xFFFFFFFF);
    auto texture = platform::texture::ConcreteTexture::fromBitmapData(bitmap);
    std::string error;
    std::shared_ptr<platform::texture::TextureAtlas> atlas = platform::texture::TextureAtlas::fromXml(
        texture, R"(<TextureAtlas imagePath="syn.png">
          <SubTexture name="syn_97" x="0" y="0" width="8" height="10"/>
          <SubTexture name="syn_98" x="10" y="0" width="8" height="10"/>
          <SubTexture name="syn_87" x="20" y="0" width="18" height="10"/>
        </TextureAtlas>)",
        "syn.xml", &error);
    return atlas;
}

// Members are initialised in the order written, so the headless renderer exists before synAtlas
// makes its texture.
struct FontScope {
    std::unique_ptr<platform::render::Renderer> renderer = platform::render::Renderer::createHeadless();
    std::shared_ptr<platform::texture::TextureAtlas> atlas = synAtlas();

    std::shared_ptr<QovBitmapFont> font(const char* xml = SYN_XML) {
        std::string error;
        std::shared_ptr<QovBitmapFont> f = QovBitmapFont::fromXml(atlas, xml, "syn.xml", &error);
        return f;
    }
};

}  // namespace font_test

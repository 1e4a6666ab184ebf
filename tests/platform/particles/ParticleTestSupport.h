/*
 * Gives particle tests the two inputs a system needs: an atlas made entirely in memory, and a
 * configuration parsed from XML text. AtlasScope owns the renderer and the atlas; config() wraps a
 * snippet through emitterXml() and parses it against an atlas it is lent. Input that does not
 * parse throws, so a mistake in a snippet stops the test there instead of passing on an unusable
 * object.
 */
#pragma once
// A headless renderer with a small atlas of particle pictures, and emitter XML
// built from element snippets.
#include <memory>
#include <string>

#include "platform/particles/ParticleConfig.h"
#include "platform/render/Renderer.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/TextureAtlas.h"

namespace particles_test {

struct AtlasScope {
    // Declared before the atlas, so it is created first and destroyed last.
    std::unique_ptr<platform::render::Renderer> renderer = platform::render::Renderer::createHeadless();
    std::unique_ptr<platform::texture::TextureAtlas> atlas;

    // Regions "dot1".."dot4" (8 x 8) and "spark1".."spark2" (8 x 16).
    AtlasScope() {
        auto texture = platform::texture::ConcreteTexture::fromBitmapData(platform::texture::BitmapData(64, 16, 0xFFFFFFFF));
        std::string xml = "<TextureAtlas imagePath=\"p.png\">";
        // The dots fill x 0 to 31, dot3 starting at 16, and the sparks follow at 32 and 40 without
        // overlap.
        for (int i = 1; i <= 4; ++i)
            xml += "<SubTexture name=\"dot" + std::to_string(i) + "\" x=\"" + std::to_string((i - 1) * 8) +
                   "\" y=\"0\" width=\"8\" height=\"8\"/>";
        xml += "<SubTexture name=\"spark1\" x=\"32\" y=\"0\" width=\"8\" height=\"16\"/>";
        xml += "<SubTexture name=\"spark2\" x=\"40\" y=\"0\" width=\"8\" height=\"16\"/>";
        xml += "</TextureAtlas>";
        std::string error;
        atlas = platform::texture::TextureAtlas::fromXml(texture, xml, "p.xml", &error);
        if (!atlas) throw std::runtime_error(error);
    }
    // Runs before the members are destroyed, so the renderer still exists while the atlas is
    // disposed.
    ~AtlasScope() {
        if (atlas) atlas->dispose();
    }
};

// An emitter file: the body's elements inside the root, and an animation
// element naming `first` (and `last`) unless the body brings its own.
inline std::string emitterXml(const std::string& body, const std::string& first = "dot1", const std::string& last = "") {
    std::string anim;
    // Looks for the bare tag only: an animation element written with attributes would not be
    // found, and a second one would be added.
    if (body.find("<animation>") == std::string::npos) {
        anim = "<animation><firstFrame value=\"" + first + "\"/>";
        if (!last.empty()) anim += "<lastFrame value=\"" + last + "\"/>";
        anim += "</animation>";
    }
    return "<particleEmitterConfig>" + body + anim + "</particleEmitterConfig>";
}

inline std::shared_ptr<platform::particles::ParticleConfig> config(const std::string& body,
                                                                 const platform::texture::TextureAtlas* atlas,
                                                                 const std::string& first = "dot1",
                                                                 const std::string& last = "") {
    auto r = platform::particles::ParticleConfig::fromXml(emitterXml(body, first, last), "test.xml", atlas);
    if (!r.ok()) throw std::runtime_error(r.error);
    return r.config;
}

}  // namespace particles_test

/*
 * Answers questions about a texture through its base texture, and caches two results: the corners,
 * computed once, and the outline, built from those corners and the base's ink.
 */
#include "platform/texture/Texture.h"

#include <cmath>

#include "platform/texture/ConcreteTexture.h"

namespace platform::texture {

int Texture::nativeWidth() const { return int(std::lround(width() * scale())); }
int Texture::nativeHeight() const { return int(std::lround(height() * scale())); }
bool Texture::premultipliedAlpha() const { return root()->premultipliedAlpha(); }
bool Texture::mipMapping() const { return root()->mipMapping(); }
const std::string& Texture::format() const { return root()->format(); }

void Texture::computeCorners() const {
    Corners c;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks right, bit 1 bottom, so i = 2 is the bottom left.
        float u = (i & 1) ? 1.0f : 0.0f, v = (i & 2) ? 1.0f : 0.0f;
        adjustTexCoords(u, v);
        c.uv[2 * i] = u;
        c.uv[2 * i + 1] = v;
    }
    c.root = root();
    _corners = c;
}

const Outline& Texture::outline() const {
    const Corners& c = corners();
    uint64_t version = c.root->inkVersion();
    // The stored version starts at 0 and the base's at 1, so the first call builds.
    if (_outlineVersion != version) {
        _outline = Outline::around(c.root->ink(), c.uv);
        _outlineVersion = version;
    }
    return _outline;
}

}  // namespace platform::texture

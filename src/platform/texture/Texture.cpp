#include "platform/texture/Texture.h"

#include <cmath>

#include "platform/texture/ConcreteTexture.h"

namespace platform::texture {

int Texture::nativeWidth() const { return int(std::lround(width() * scale())); }
int Texture::nativeHeight() const { return int(std::lround(height() * scale())); }
bool Texture::premultipliedAlpha() const { return root()->premultipliedAlpha(); }
bool Texture::mipMapping() const { return root()->mipMapping(); }
const std::string& Texture::format() const { return root()->format(); }

}  // namespace platform::texture

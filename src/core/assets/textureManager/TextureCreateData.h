#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/texture/BitmapData.h"

namespace core::assets::textureManager {

// One queued creation request.
struct TextureCreateData {
    std::string nameTexture;
    bool isAtlas = false;
    // Decoded pixels, or the bytes of a container file.
    std::shared_ptr<platform::texture::BitmapData> bitmap;
    std::shared_ptr<std::vector<uint8_t>> bytes;
    std::string config;      // the atlas description (XML)
    std::string configName;  // the description's file, for error lines
    int priority = 1;
    bool atf = false;
    bool pinned = false;

    // ".atf" somewhere in the name after its first character.
    static bool isAtfName(const std::string& name) {
        size_t at = name.find(".atf");
        return at != std::string::npos && at > 0;
    }
};

}  // namespace core::assets::textureManager

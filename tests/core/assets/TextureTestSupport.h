/*
 * Gives texture tests a complete set of managers without a GPU or a real network. The makers build
 * small inputs in memory, and TextureScope brings the managers up in order of dependence and takes
 * them down again. A test passes those inputs to request(), and the answers gather in a log whose
 * order can be compared.
 */
#pragma once
// A headless renderer, the three asset managers over the fake network, and
// small makers of bitmap, container and atlas data.
#include <memory>
#include <string>

#include "core/assets/AssetsTestSupport.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "platform/render/Renderer.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/BitmapData.h"

namespace assets_test {

inline std::shared_ptr<platform::texture::BitmapData> bitmap(int w, int h, uint32_t argb = 0xFF336699) {
    return std::make_shared<platform::texture::BitmapData>(w, h, argb);
}

inline std::shared_ptr<std::vector<uint8_t>> atfBytes(int w, int h, uint32_t argb = 0xFF993366) {
    return std::make_shared<std::vector<uint8_t>>(platform::texture::AtfData::encode({platform::texture::BitmapData(w, h, argb)}));
}

// Regions stand side by side from x = 0: three names with a width of 16 get x = 0, 16 and 32, so
// the image must be at least 48 wide to hold them. Names go in unescaped and must not contain
// quotes or markup characters.
inline std::string atlasXml(const std::string& image, int regionW, int regionH,
                            std::initializer_list<std::string> names) {
    std::string xml = "<TextureAtlas imagePath=\"" + image + "\">";
    int x = 0;
    for (const auto& n : names) {
        xml += "<SubTexture name=\"" + n + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
               std::to_string(regionW) + "\" height=\"" + std::to_string(regionH) + "\"/>";
        x += regionW;
    }
    return xml + "</TextureAtlas>";
}

// Each manager takes pointers to ones declared above it, so the order of the members matters.
struct TextureScope {
    LoopScope loop;
    std::unique_ptr<platform::render::Renderer> renderer = platform::render::Renderer::createHeadless();
    core::assets::fileManager::FileManager files;
    core::assets::resourceManager::ResourceManager resources{&files};
    std::shared_ptr<core::assets::textureManager::TextureManager> textures =
        std::make_shared<core::assets::textureManager::TextureManager>(&resources, &files);

    explicit TextureScope(int budgetMb = 256) {
        files.initialize();
        resources.initialize();
        textures->initialize(25, budgetMb);
    }
    ~TextureScope() {
        // The texture manager goes first because it works through the resource manager.
        textures->destroy();
        resources.destroy();
    }
    // A request whose answers are recorded in `log` as "name:ok" / "name:fail".
    void request(const std::string& name, bool isAtlas, std::shared_ptr<platform::texture::BitmapData> bmp,
                 std::shared_ptr<std::vector<uint8_t>> bytes, std::vector<std::string>& log, int priority = 1,
                 const std::string& xml = {}, const std::string& tag = {}) {
        // A tag tells apart two requests for the same name. The label is copied into the callback
        // but the log is held by reference, so the log must live until the answer has come.
        std::string label = tag.empty() ? name : tag;
        textures->createTexture(name, isAtlas, std::move(bmp), std::move(bytes), xml, priority,
                                [&log, label](bool ok) { log.push_back(label + (ok ? ":ok" : ":fail")); });
    }
};

}  // namespace assets_test

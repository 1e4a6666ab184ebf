// The atlases the asset generator puts in the package load through the
// texture container reader and the atlas reader, and draw on a real GL context.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/TextureAtlas.h"

namespace platform::texture {
namespace {

// A file that cannot be opened gives an empty vector, which loadAtlas then meets as a parse error.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the .atf and .xml pair that share a base path. The bytes are parsed once on their own so
// that a bad container is reported with its path and reason. ASSERT macros need a void function,
// so failures here are EXPECTs with a null result, and the caller's ASSERT_TRUE ends the test.
std::unique_ptr<TextureAtlas> loadAtlas(const std::string& set, const std::string& name) {
    std::string base = std::string(ZINTARO_PACKAGE_DIR) + "/assets/textures/" + set + "/" + name;
    auto bytes = readBytes(base + ".atf");
    std::string error;
    auto header = AtfData::parse(bytes, &error);
    EXPECT_TRUE(header) << base << ".atf: " << error;
    if (!header) return nullptr;
    EXPECT_EQ(header->mipLevels(), 1);
    auto tex = ConcreteTexture::fromAtfData(bytes, 1, false);
    auto xml = readBytes(base + ".xml");
    auto atlas = TextureAtlas::fromXml(tex, std::string(xml.begin(), xml.end()), base + ".xml", &error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

TEST(PackageAtlases, BothSetsLoadAndDrawTheirRegions) {
    runtime::GLWindow::Config config;
    config.width = 64;
    config.height = 64;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    // The window is opened before the GL renderer is created and, being declared first, is
    // destroyed after it.
    auto window = runtime::GLWindow::open(config, &error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = render::Renderer::createGL();
    for (const char* set : {"1x", "2x"}) {
        auto game = loadAtlas(set, "game-atlas");
        auto back = loadAtlas(set, "background-atlas");
        ASSERT_TRUE(game && back) << set;
        EXPECT_TRUE(back->getTexture("background"));
        auto frames = game->getNames("party-bomb");
        // One name alone would count as sorted, so the order check below needs at least two.
        ASSERT_GT(frames.size(), 1u) << set;
        EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));

        scene::Stage stage(64, 64, 0x000000);
        stage.setViewPort(64, 64);
        // Stretched to the whole 64 x 64 stage, the tile covers the centre pixel read below. The
        // stage is black, so any non-zero colour there comes from the tile.
        auto tile = std::make_shared<scene::Image>(game->getTexture("tile1_1"));
        tile->setWidth(64);
        tile->setHeight(64);
        stage.addChild(tile);
        renderer->renderStage(stage);
        auto shot = renderer->screenshot();
        EXPECT_NE(shot.getPixel32(32, 32) & 0xFFFFFF, 0u) << set << ": the tile's centre is drawn";
        EXPECT_EQ(renderer->frameStats().drawCalls, 1);
        // The stage goes before the atlases whose regions it draws.
        stage.dispose();
        game->dispose();
        back->dispose();
    }
}

}  // namespace
}  // namespace platform::texture

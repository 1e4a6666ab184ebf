// Broken atlas inputs, read through the package loader: each ends its
// resource and its batch with "error" and a log line naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/texture/AtfData.h"

using namespace core::assets;
namespace fs = std::filesystem;

namespace {
// An output stream does not create directories, so the parent is made first. Binary mode keeps
// container bytes from being changed as line ends, and the temporary stream closes at the end of
// its statement, so the file is complete on return.
void write(const fs::path& p, const std::string& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}
std::string region(const std::string& name, int x, int y, int w, int h) {
    return "<SubTexture name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
}
}  // namespace

// Each case gets its own managers and log capture, so neither a cached file nor a log line from
// one fault can satisfy the checks of the next.
TEST(BadAtlasInputTest, EveryFaultEndsWithErrorAndALineNamingTheFile) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    fs::path root = fs::temp_directory_path() / ("zintaro-bad-atlas-" + std::to_string(::getpid()));
    auto atf = platform::texture::AtfData::encode({platform::texture::BitmapData(64, 16, 0xFF00FF00)});
    std::string good(atf.begin(), atf.end());
    std::string goodXml = "<TextureAtlas imagePath=\"a.atf\">" + region("a", 0, 0, 16, 16) + "</TextureAtlas>";
    write(root / "t/trunc.atf", good.substr(0, good.size() / 2));
    write(root / "t/trunc.xml", goodXml);
    write(root / "t/header.atf", good.substr(0, 20));
    write(root / "t/header.xml", goodXml);
    write(root / "t/rect.atf", good);
    // The image is 64 wide and this region runs from 56 to 72, so it is well formed but leaves the
    // image by 8 pixels.
    write(root / "t/rect.xml", "<TextureAtlas imagePath=\"a.atf\">" + region("outside", 56, 0, 16, 16) + "</TextureAtlas>");
    write(root / "t/notxml.atf", good);
    write(root / "t/notxml.xml", "this is { not xml");
    // No description is written for this image, and the "missing" case below has neither of its
    // two files.
    write(root / "t/nodesc.atf", good);

    struct Case {
        std::string image, xml, named;
    };
    // The third column is the file that the log must name: the image when its own data is bad or
    // absent, the description when the image is good. With both absent, the image is expected.
    const std::vector<Case> cases = {
        {"t/trunc.atf", "t/trunc.xml", "t/trunc.atf"},     {"t/header.atf", "t/header.xml", "t/header.atf"},
        {"t/rect.atf", "t/rect.xml", "t/rect.xml"},        {"t/notxml.atf", "t/notxml.xml", "t/notxml.xml"},
        {"t/missing.atf", "t/missing.xml", "t/missing.atf"}, {"t/nodesc.atf", "t/nodesc.xml", "t/nodesc.xml"},
    };
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue(&clock);
    platform::runtime::LoopQueue::setMain(&queue);
    fileManager::UrlLoading::setPackageRoot(root);
    auto renderer = platform::render::Renderer::createHeadless();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        fileManager::FileManager files;
        resourceManager::ResourceManager resources(&files);
        auto textures = std::make_shared<textureManager::TextureManager>(&resources, &files);
        files.initialize();
        resources.initialize();
        textures->initialize(25, 256);
        // The capture begins after the managers are initialised, so only lines from this load can
        // match.
        platform::log::Capture log;
        auto resource = textures->createTextureAtlasFromUrl(c.image, c.xml);
        auto batch = std::make_shared<BatchResourceLoader>(&resources);
        batch->add(resource);
        int resourceErrors = 0, batchErrors = 0, completes = 0;
        resource->addEventListener("error", [&](platform::events::Event&) { ++resourceErrors; });
        batch->addEventListener("error", [&](platform::events::Event&) { ++batchErrors; });
        batch->addEventListener("complete", [&](platform::events::Event&) { ++completes; });
        batch->load();
        // The wait ends with the batch's first answer or after 400 turns, 10 simulated seconds. A
        // batch that never answers then fails on the counters below instead of hanging.
        for (int i = 0; i < 400 && batchErrors + completes == 0; ++i) {
            clock.advance(25);
            queue.runTurn();
        }
        EXPECT_EQ(resourceErrors, 1);
        EXPECT_EQ(batchErrors, 1);
        EXPECT_EQ(completes, 0);
        EXPECT_TRUE(log.contains(c.named)) << "no line names " << c.named;
        // A failed atlas must not stay registered under its image path.
        EXPECT_FALSE(textures->isTextureAtlas(c.image));
        textures->destroy();
    }
    // The queue is a local of this test, so the main pointer is cleared before it goes out of
    // scope.
    platform::runtime::LoopQueue::setMain(nullptr);
    fs::remove_all(root);
}

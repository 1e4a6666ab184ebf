/*
 * Texture requests are driven from creation to a registered texture, against served bytes and a
 * clock that the tests turn by hand. A request yields a resource that can be loaded directly,
 * through a batch or by starting the queue. Its end is seen through counters for complete and
 * error, and its effect by asking the texture manager. A simulated context loss puts restore
 * resources into the same queue, and holding the net keeps them there long enough to be examined.
 * Content has to be served before the load and counters attached before it too, since some loads
 * finish inside the call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/assets/BatchResourceLoader.h"
#include "core/assets/TextureTestSupport.h"
#include "core/assets/resourceManager/Resource.h"
#include "core/assets/textureManager/loader/LoaderTextureAtlasFile.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/log/Log.h"
#include "platform/texture/ConcreteTexture.h"

using namespace core::assets;
using assets_test::atfBytes;
using assets_test::atlasXml;
using assets_test::Counter;
using assets_test::TextureScope;

namespace {
std::string str(const std::shared_ptr<std::vector<uint8_t>>& b) { return std::string(b->begin(), b->end()); }

struct LoaderFixture : ::testing::Test {
    TextureScope s;
    // The description names the image by the path it is served under, so the two files agree. With
    // the default 64 by 16 image the four names fit as one row of 16 by 16 regions, 4 * 16 = 64.
    void serveAtlas(const std::string& image, const std::string& xml, int w = 64, int h = 16) {
        s.loop.net.serve(image, str(atfBytes(w, h)));
        s.loop.net.serve(xml, atlasXml(image, 16, 16, {"a", "b", "c", "d"}));
    }
    // Runs turns and timers until nothing is left to do.
    void settle() {
        // The clock moves by 20 * 25 = 500 in all. Work that needs a longer wait would still be
        // open when the expectations run.
        for (int i = 0; i < 20; ++i) s.loop.advance(25);
    }
};
}  // namespace

TEST_F(LoaderFixture, AtlasPairBecomesARegisteredAtlasThroughABatch) {
    serveAtlas("t/game.atf", "t/game.xml");
    auto r = s.textures->createTextureAtlasFromUrl("t/game.atf", "t/game.xml");
    auto batch = std::make_shared<BatchResourceLoader>(&s.resources);
    batch->add(r);
    Counter n;
    n.watch(*batch);
    batch->load();
    // Nothing is delivered during load() itself, so progress is still 0 until the loop turns.
    EXPECT_DOUBLE_EQ(r->progress(), 0);
    s.loop.drain();
    // Draining brings in both files but does not move the clock as settle() does. The files
    // account for 0.4 of the progress, and the other 0.6 arrives with the texture, so the batch
    // must not report complete yet.
    EXPECT_DOUBLE_EQ(r->progress(), 0.4) << "files in, texture not yet made";
    EXPECT_EQ(n.complete, 0);
    settle();
    EXPECT_EQ(n.complete, 1);
    EXPECT_DOUBLE_EQ(r->progress(), 1);
    // The atlas is registered under its image path, while a region is found by its own name,
    // without naming the atlas.
    ASSERT_TRUE(s.textures->isTextureAtlas("t/game.atf"));
    EXPECT_NE(s.textures->getTextureInAtlas("c"), nullptr);
    EXPECT_EQ(s.files.getFile("t/game.atf"), nullptr) << "atlas files are not cached";
}

TEST_F(LoaderFixture, RegisteredAtlasCompletesInsideLoadWithoutReadingFiles) {
    serveAtlas("t/game.atf", "t/game.xml");
    auto first = s.textures->createTextureAtlasFromUrl("t/game.atf", "t/game.xml");
    // The description path differs and is not served here. The request is matched by the image
    // path alone, so the second path has no effect.
    auto again = s.textures->createTextureAtlasFromUrl("t/game.atf", "t/other.xml");
    EXPECT_EQ(first, again) << "a queued request for the path comes back";
    first->load();
    settle();
    ASSERT_TRUE(first->isLoaded());
    // The number of requests so far is the baseline. If it is unchanged at the end, the later load
    // did not touch the net.
    size_t reads = s.loop.net.requests.size();
    auto later = s.textures->createTextureAtlasFromUrl("t/game.atf", "t/game.xml");
    // A finished resource is no longer handed back. The new one finds the atlas registered and has
    // nothing to read.
    EXPECT_NE(later, first);
    Counter n;
    n.watch(*later);
    later->load();
    // No turn of the loop lies between load() and this check, so complete fired inside the call. A
    // counter attached after load() would have missed it.
    EXPECT_EQ(n.complete, 1);
    EXPECT_EQ(s.loop.net.requests.size(), reads);
}

TEST_F(LoaderFixture, DescriptionWithAnotherExtensionIsStillText) {
    serveAtlas("t/x.atf", "t/x.txt");
    s.loop.net.serve("t/y.atf", str(atfBytes(64, 16)));
    // This description has no extension at all, which leaves nothing in its name to tell a loader
    // that it is text.
    s.loop.net.serve("t/y", atlasXml("t/y.atf", 16, 16, {"y1"}));
    auto a = s.textures->createTextureAtlasFromUrl("t/x.atf", "t/x.txt");
    auto b = s.textures->createTextureAtlasFromUrl("t/y.atf", "t/y");
    // Starting the queue loads both waiting resources, so neither needs a load() call of its own.
    s.resources.initiateQueueLoading();
    settle();
    EXPECT_TRUE(s.textures->isTextureAtlas("t/x.atf"));
    EXPECT_TRUE(s.textures->isTextureAtlas("t/y.atf"));
}

TEST_F(LoaderFixture, TextureThatCannotBeMadeEndsTheResourceAndBatchWithError) {
    // Container bytes under a name without ".atf" reach the manager as no bitmap;
    // an image whose name holds ".atf" is taken for container data.
    auto image = std::make_shared<platform::io::RgbaImage>();
    image->width = 4;
    image->height = 4;
    // Four bytes for each of the 4 * 4 pixels, 64 in all. The image itself is well formed, so the
    // failure comes from its name.
    image->pixels.assign(4 * 4 * 4, 0x80);
    s.loop.net.serve("t/data.bin", str(atfBytes(8, 8)));
    s.loop.net.serveImage("t/img.atf.png", image);
    for (std::string path : {"t/data.bin", "t/img.atf.png"}) {
        SCOPED_TRACE(path);
        auto r = s.textures->createTextureFromUrl(path);
        auto batch = std::make_shared<BatchResourceLoader>(&s.resources);
        batch->add(r);
        // The resource and the batch are counted apart, because the error has to show on the
        // resource and also be passed on to the batch that holds it.
        Counter n, rn;
        n.watch(*batch);
        rn.watch(*r);
        // The capture has to exist before the load, or the log line written on failure would be
        // lost to the checks below.
        platform::log::Capture capture;
        batch->load();
        settle();
        EXPECT_EQ(rn.error, 1);
        EXPECT_EQ(n.error, 1);
        EXPECT_EQ(n.complete, 0);
        EXPECT_TRUE(capture.contains("error create texture"));
        EXPECT_TRUE(capture.contains(path));
        // Failure must also end the waiting state. The path is then neither pending nor
        // registered.
        EXPECT_FALSE(s.textures->isWaiting(path));
        EXPECT_FALSE(s.textures->isTexture(path));
    }
}

TEST_F(LoaderFixture, SingleTextureFromAFileAndFromBytes) {
    s.loop.net.serve("t/single.atf", str(atfBytes(8, 8)));
    auto r = s.textures->createTextureFromUrl("t/single.atf");
    r->load();
    settle();
    EXPECT_TRUE(s.textures->isTexture("t/single.atf"));
    EXPECT_NE(s.files.getFile("t/single.atf"), nullptr) << "single files are cached";

    std::string pngPath = std::string(ZINTARO_BINARY_DIR) + "/red-4x2.png";
    // The bytes must be a real encoded picture, as the request from memory decodes them. Writing a
    // PNG and reading it back gives such bytes without a stored test file.
    ASSERT_TRUE(platform::texture::BitmapData(4, 2, 0xFFFF0000).savePng(pngPath));
    std::ifstream in(pngPath, std::ios::binary);
    // Stream buffer iterators copy every byte as it is. Formatted reading with >> would skip bytes
    // that look like white space and damage the picture.
    auto png = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto fromBytes = s.textures->createTextureFromBinary("mem/red", png);
    fromBytes->load();
    settle();
    ASSERT_TRUE(s.textures->isTexture("mem/red"));
    // The width of 4 is that of the saved bitmap, which shows that the bytes were decoded and not
    // merely registered under the name.
    EXPECT_EQ(s.textures->getTexture("mem/red")->root()->nativeWidthPx(), 4);

    // Ten bytes of value 7 form no picture. The request itself is accepted, and the error comes
    // from the load.
    auto junk = s.textures->createTextureFromBinary("mem/junk", std::make_shared<std::vector<uint8_t>>(10, 7));
    Counter n;
    n.watch(*junk);
    junk->load();
    settle();
    EXPECT_EQ(n.error, 1);
}

TEST_F(LoaderFixture, RestoreReloadsEveryLiveTextureAndASecondLossReusesTheResource) {
    serveAtlas("t/game.atf", "t/game.xml");
    s.loop.net.serve("t/single.atf", str(atfBytes(8, 8)));
    auto atlas = s.textures->createTextureAtlasFromUrl("t/game.atf", "t/game.xml");
    auto single = s.textures->createTextureFromUrl("t/single.atf");
    s.resources.initiateQueueLoading();
    settle();
    ASSERT_TRUE(s.textures->isTextureAtlas("t/game.atf"));
    ASSERT_TRUE(s.textures->isTexture("t/single.atf"));
    // This entry is added and removed again before the loss. The queue size checked below would be
    // 2 if it were restored as well.
    s.textures->addTexture("gone", core::assets::textureManager::util::AdvancedTexture::fromBitmapData(
                                       assets_test::bitmap(4, 4), false, true),
                           1);
    s.textures->removeTexture("gone", true);

    auto& ctx = s.renderer->context();
    // Counting restarts here, so uploads seen at the end come from the restores and not from the
    // first load.
    ctx.resetStats();
    // Held answers keep the atlas restore unfinished, which lets the second loss happen while it
    // is still in the queue.
    s.loop.net.hold = true;
    s.renderer->simulateContextLoss();
    // The single texture's file is cached and answers at once; the atlas reads a fresh file.
    ASSERT_EQ(s.resources.loadingQueue().size(), 1u);
    auto restoreAtlas = s.resources.loadingQueue()[0];
    EXPECT_EQ(restoreAtlas->path(), "t/game.atf");
    EXPECT_EQ(restoreAtlas->resourceId(), "RestoreLoaderFactoryTextureAtlas");
    s.loop.drain();
    // A second loss while the first reloads wait: the same resource comes back.
    s.renderer->simulateContextLoss();
    EXPECT_EQ(s.resources.loadingQueue().size(), 1u);
    EXPECT_EQ(s.resources.loadingQueue()[0], restoreAtlas);
    s.loop.release();
    s.loop.drain();
    EXPECT_TRUE(restoreAtlas->isLoaded());
    EXPECT_TRUE(s.resources.loadingQueue().empty());
    // Both losses are over and the queue is empty, so uploads must have taken place and the
    // region's root must have a GPU texture again.
    EXPECT_GT(ctx.stats().textureUploads, 0);
    EXPECT_EQ(s.textures->atlasItem("t/game.atf")->useTexture, 1);
    EXPECT_EQ(s.textures->textureItem("t/single.atf")->useTexture, 2);
    EXPECT_NE(s.textures->getTextureInAtlas("a")->root()->gpuId(), 0u);
}

TEST_F(LoaderFixture, RestoreOfARemovedEntryIsDropped) {
    serveAtlas("t/game.atf", "t/game.xml");
    auto atlas = s.textures->createTextureAtlasFromUrl("t/game.atf", "t/game.xml");
    atlas->load();
    settle();
    // The hold opens a gap between the loss and the answer, in which the entry can be removed
    // while its restore is waiting.
    s.loop.net.hold = true;
    s.renderer->simulateContextLoss();
    ASSERT_EQ(s.resources.loadingQueue().size(), 1u);
    auto restore = s.resources.loadingQueue()[0];
    Counter n;
    n.watch(*restore);
    s.textures->removeTextureAtlas("t/game.atf", true);
    s.loop.release();
    s.loop.drain();
    // The late answer finds no entry to fill. The restore ends with an error and does not register
    // the atlas anew.
    EXPECT_EQ(n.error, 1);
    EXPECT_FALSE(s.textures->isTextureAtlas("t/game.atf"));
}

TEST_F(LoaderFixture, RestoreEdgeCasesOfNames) {
    // A "." in a folder name gives the restore a wrong description path, which it never reads.
    serveAtlas("t/v1.5/game.atf", "t/v1.5/game.xml");
    auto atlas = s.textures->createTextureAtlasFromUrl("t/v1.5/game.atf", "t/v1.5/game.xml");
    // A texture from bytes in memory under a name that is no file.
    std::string pngPath = std::string(ZINTARO_BINARY_DIR) + "/green-2x2.png";
    ASSERT_TRUE(platform::texture::BitmapData(2, 2, 0xFF00FF00).savePng(pngPath));
    std::ifstream in(pngPath, std::ios::binary);
    auto png = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto memory = s.textures->createTextureFromBinary("mem/green", png);
    s.resources.initiateQueueLoading();
    settle();
    ASSERT_TRUE(s.textures->isTextureAtlas("t/v1.5/game.atf"));
    ASSERT_TRUE(s.textures->isTexture("mem/green"));

    s.loop.net.hold = true;
    s.renderer->simulateContextLoss();
    // Keying by path picks out each restore without relying on the order of the queue.
    std::map<std::string, core::assets::resourceManager::IResourcePtr> restores;
    for (auto& r : s.resources.loadingQueue()) restores[r->path()] = r;
    ASSERT_EQ(restores.size(), 2u);
    auto restoreAtlas = std::static_pointer_cast<core::assets::resourceManager::Resource>(restores["t/v1.5/game.atf"]);
    auto* loader = dynamic_cast<core::assets::textureManager::loader::LoaderTextureAtlasFile*>(restoreAtlas->loader().get());
    ASSERT_NE(loader, nullptr);
    // The path is cut at its first dot, which lies in the folder name: "t/v1.5/game.atf" becomes
    // "t/v1" and then gets ".xml".
    EXPECT_EQ(loader->xmlPath(), "t/v1.xml");
    Counter a, m;
    a.watch(*restores["t/v1.5/game.atf"]);
    m.watch(*restores["mem/green"]);
    s.loop.release();
    settle();
    EXPECT_EQ(a.complete, 1);
    EXPECT_EQ(m.error, 1) << "no file of that name: the texture stays without its image";
    // The net has been asked for the name three times by the time the load has ended with its
    // single error.
    EXPECT_EQ(s.loop.net.count("mem/green"), 3u);
}


// One path asked for as an atlas and as a single texture while neither is
// made: each request gets what it asked for, in either order.
TEST_F(LoaderFixture, AnAtlasAndATextureOfOneNameLoadingTogetherAreBothMade) {
    for (bool atlasFirst : {true, false}) {
        SCOPED_TRACE(atlasFirst ? "atlas first" : "texture first");
        // Each order needs its own scope. An atlas or texture registered in the first pass would
        // answer the requests of the second at once.
        TextureScope t;
        t.loop.net.serve("t/both.atf", str(atfBytes(64, 16)));
        t.loop.net.serve("t/both.xml", atlasXml("t/both.atf", 16, 16, {"a", "b", "c", "d"}));
        auto atlas = t.textures->createTextureAtlasFromUrl("t/both.atf", "t/both.xml");
        auto single = t.textures->createTextureFromUrl("t/both.atf");
        Counter na, ns;
        na.watch(*atlas);
        ns.watch(*single);
        if (atlasFirst) {
            atlas->load();
            single->load();
        } else {
            single->load();
            atlas->load();
        }
        // The same stepping as settle(), which turns the fixture's loop and not the one of this
        // scope.
        for (int i = 0; i < 20; ++i) t.loop.advance(25);
        EXPECT_EQ(na.complete, 1);
        EXPECT_EQ(ns.complete, 1);
        EXPECT_EQ(na.error + ns.error, 0);
        ASSERT_TRUE(t.textures->isTextureAtlas("t/both.atf"));
        ASSERT_TRUE(t.textures->isTexture("t/both.atf"));
        EXPECT_NE(t.textures->getTextureInAtlas("c"), nullptr);
        EXPECT_NE(t.textures->getTexture("t/both.atf"), nullptr);
        // Two requests share one path here, so the end of one must not leave an upload or a
        // waiting mark of the other behind.
        EXPECT_EQ(t.textures->pendingUploads(), 0u);
        EXPECT_FALSE(t.textures->isWaiting("t/both.atf"));
    }
}

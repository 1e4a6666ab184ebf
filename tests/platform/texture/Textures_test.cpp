/*
 * Follows textures through creation, upload, context loss and disposal on a headless renderer,
 * then looks up atlas regions and ends with BitmapData's pixels and PNG files. The Textures
 * fixture creates its renderer first, because constructing a ConcreteTexture without a current
 * context throws. Effects on the GPU side are read from the context's textureUploads and
 * liveTextures counters and from gpuId, which is zero once a texture is disposed. The atlas fault
 * table builds on the same fixture, since its descriptions need a base texture with a known size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/GpuError.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/SubTexture.h"
#include "platform/texture/TextureAtlas.h"

namespace platform::texture {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own renderer
// and fresh context counters.
class Textures : public ::testing::Test {
protected:
    std::unique_ptr<render::Renderer> renderer = render::Renderer::createHeadless();
};

TEST(TexturesWithoutContext, MakingOneThrowsTheMissingContextError) {
    // A plain TEST rather than TEST_F, so that no renderer has been made for it.
    EXPECT_THROW(ConcreteTexture(4, 4, {}), render::MissingContextError);
}

TEST_F(Textures, BitmapTexturesKeepTheirSizeAndArePremultiplied) {
    auto npot = ConcreteTexture::fromBitmapData(BitmapData(30, 20, 0x80FF0000));
    EXPECT_NE(dynamic_cast<ConcreteTexture*>(npot.get()), nullptr);  // GL ES 2 allows it without mip maps
    EXPECT_EQ(npot->nativeWidth(), 30);
    EXPECT_TRUE(npot->premultipliedAlpha());
    EXPECT_EQ(renderer->context().stats().textureUploads, 1);

    // With mip maps a size that is no power of two gets the next powers of two
    // and the result is a region of the asked size.
    auto mipped = ConcreteTexture::fromBitmapData(BitmapData(30, 20), true, 2);
    // The pixel size 30 x 20 is divided by the scale of 2 to give the 15 x 10 reported below,
    // while the root is measured in real pixels and both of its sides round up to 32.
    auto* region = dynamic_cast<SubTexture*>(mipped.get());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(mipped->root()->nativeWidthPx(), 32);
    EXPECT_EQ(mipped->root()->nativeHeightPx(), 32);
    EXPECT_FLOAT_EQ(mipped->width(), 15);
    EXPECT_FLOAT_EQ(mipped->height(), 10);
    EXPECT_TRUE(mipped->mipMapping());
    float u = 1, v = 1;
    // The region's far corner (1, 1) must land on 30/32 and 20/32 of the root, which leaves the
    // padding outside the region.
    mipped->adjustTexCoords(u, v);
    EXPECT_FLOAT_EQ(u, 30.0f / 32);
    EXPECT_FLOAT_EQ(v, 20.0f / 32);
}

TEST_F(Textures, ContainerTexturesAreNotPremultipliedAndChecked) {
    auto bytes = AtfData::encodeWithMipChain(BitmapData(16, 8, 0xFF00FF00));
    auto tex = ConcreteTexture::fromAtfData(bytes);
    EXPECT_FALSE(tex->premultipliedAlpha());
    EXPECT_TRUE(tex->mipMapping());
    EXPECT_EQ(tex->format(), "rgba");
    // The same bytes hold a full mip chain, but the last argument declines it.
    auto noMips = ConcreteTexture::fromAtfData(bytes, 1, false);
    EXPECT_FALSE(noMips->mipMapping());
    // These 8 bytes are the whole 1 x 1 level, a 4-byte size and one 4-byte pixel, so the header
    // now announces a level that is gone.
    bytes.resize(bytes.size() - 8);
    EXPECT_THROW(ConcreteTexture::fromAtfData(bytes), std::invalid_argument);
    auto other = AtfData::encodeWithMipChain(BitmapData(8, 8));
    // The container itself is valid, but tex was made 16 x 8 and this one is 8 x 8.
    EXPECT_THROW(tex->uploadAtfData(other), std::invalid_argument);  // size mismatch
}

TEST_F(Textures, AnAsynchronousContainerUploadReportsOnALaterTurn) {
    runtime::LoopQueue queue;
    // Finished uploads report through the main queue, so it has to be installed before the upload
    // starts.
    runtime::LoopQueue::setMain(&queue);
    auto bytes = AtfData::encodeWithMipChain(BitmapData(8, 8, 0xFF0000FF));
    auto tex = std::make_shared<ConcreteTexture>(8, 8, ConcreteTexture::Options{});
    int done = 0;
    tex->uploadAtfData(bytes, [&](ConcreteTexture& t) {
        EXPECT_EQ(&t, tex.get());
        ++done;
    });
    // Still zero, so the callback did not run inside uploadAtfData itself; only drain() delivers
    // it.
    EXPECT_EQ(done, 0);
    queue.drain();
    EXPECT_EQ(done, 1);
    // A texture disposed before the report hears nothing.
    tex->uploadAtfData(bytes, [&](ConcreteTexture&) { ++done; });
    // Disposal falls between the queueing and the drain, so the waiting report must be dropped or
    // done would reach 2.
    tex->dispose();
    queue.drain();
    EXPECT_EQ(done, 1);
    // The queue is a local variable, so the global pointer to it must be reset before the function
    // ends.
    runtime::LoopQueue::setMain(nullptr);
}

// Three textures cover the cases: a has a restore action, b has none, and gone has one but is
// disposed before the loss, so its action must not run.
TEST_F(Textures, ContextLossRecreatesLiveTexturesAndRunsTheirRestoreActions) {
    auto a = std::make_shared<ConcreteTexture>(8, 8, ConcreteTexture::Options{});
    auto b = std::make_shared<ConcreteTexture>(8, 8, ConcreteTexture::Options{});
    auto gone = std::make_shared<ConcreteTexture>(8, 8, ConcreteTexture::Options{});
    int restoredA = 0, restoredGone = 0;
    a->setRestoreAction([&](ConcreteTexture& t) {
        ++restoredA;
        // This clear fills the re-created texture and accounts for the single extra upload
        // expected at the end.
        t.clear(0xFFFF0000);
    });
    gone->setRestoreAction([&](ConcreteTexture&) { ++restoredGone; });
    gone->dispose();
    gone->dispose();  // harmless
    auto oldId = a->gpuId();
    // Taken just before the loss, so the difference later counts only what the recovery uploads.
    auto uploads = renderer->context().stats().textureUploads;
    int created = 0;
    renderer->addEventListener(events::Event::CONTEXT3D_CREATE, [&](events::Event&) { ++created; });
    renderer->simulateContextLoss();
    EXPECT_EQ(restoredA, 1);
    EXPECT_EQ(restoredGone, 0);
    EXPECT_EQ(created, 1);
    EXPECT_NE(a->gpuId(), 0u);
    EXPECT_NE(a->gpuId(), oldId);
    EXPECT_NE(b->gpuId(), 0u);  // re-created, empty
    EXPECT_EQ(gone->gpuId(), 0u);
    // Only the clear in a's restore action counts. Creating b again gives it a new GPU texture
    // without an upload.
    EXPECT_EQ(renderer->context().stats().textureUploads, uploads + 1);
}

// However a base texture goes, its GPU texture goes with it, in the context
// that made it and in no other.
TEST_F(Textures, EveryWayATextureGoesFreesItsGpuTexture) {
    struct Case {
        const char* name;
        std::function<void(render::Renderer&)> run;
    };
    // Each entry creates and gives up its textures within run, so the live count must return to
    // where it started. The second entry never calls dispose() and relies on the destructor alone;
    // the third disposes the region, which must take its 32 x 32 root with it.
    const Case cases[] = {
        {"dispose", [](render::Renderer&) { std::make_shared<ConcreteTexture>(8, 8, ConcreteTexture::Options{})->dispose(); }},
        {"last reference dropped", [](render::Renderer&) { ConcreteTexture t(8, 8, {}); }},
        {"region that owns its base", [](render::Renderer&) { ConcreteTexture::fromBitmapData(BitmapData(30, 20), true)->dispose(); }},
        {"disposed after a context loss",
         [](render::Renderer& r) {
             // The loss replaces the GPU texture, so dispose() has to free the new one and not the
             // id from before.
             auto t = ConcreteTexture::fromBitmapData(BitmapData(16, 16));
             r.simulateContextLoss();
             EXPECT_NE(t->root()->gpuId(), 0u);
             t->dispose();
         }},
        {"text field redrawn and disposed",
         [](render::Renderer& r) {
             scene::Stage stage(100, 100);
             auto field = std::make_shared<scene::TextField>(100, 30, "0", "Arial", 20, 0xFFFFFF);
             stage.addChild(field);
             // Counted before the first render, so after ten different texts the field may hold
             // one texture, not ten.
             const size_t before = r.context().liveTextures();
             for (int i = 1; i <= 10; ++i) {
                 field->setText(std::to_string(i));
                 r.renderStage(stage);
             }
             EXPECT_EQ(r.context().liveTextures(), before + 1) << "each redraw frees the texture it replaces";
             field->dispose();
         }},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, so a leak in one does not make the following ones fail.
        const size_t before = renderer->context().liveTextures();
        c.run(*renderer);
        EXPECT_EQ(renderer->context().liveTextures(), before) << c.name;
    }
}

TEST_F(Textures, ATextureOfAnEarlierContextNeverFreesOneOfTheCurrentContext) {
    auto old = std::make_shared<ConcreteTexture>(8, 8, ConcreteTexture::Options{});
    auto next = render::Renderer::createHeadless();  // now current; its ids start afresh, as the first one's did
    auto fresh = std::make_shared<ConcreteTexture>(8, 8, ConcreteTexture::Options{});
    // Ids restart in each context, so old and fresh can carry the same number. Freeing by id in
    // the current context would delete fresh; the live count staying at 1 shows that it survives.
    old->dispose();
    EXPECT_EQ(next->context().liveTextures(), 1u);
    EXPECT_NE(fresh->gpuId(), 0u);
    fresh->dispose();
    EXPECT_EQ(next->context().liveTextures(), 0u);
}

// The names are deliberately out of order and one begins with a capital, to separate sorting from
// prefix matching. "star" has a frame larger than its region, and "turned" is stored rotated.
const char* ATLAS = R"(<TextureAtlas imagePath="game-atlas.atf">
  <SubTexture name="party-bomb_10" x="0" y="0" width="8" height="8"/>
  <SubTexture name="Party-bomb_02" x="8" y="0" width="8" height="8"/>
  <SubTexture name="party-bomb_01" x="16" y="0" width="8" height="8"/>
  <SubTexture name="star" x="0" y="8" width="10" height="6" frameX="-2" frameY="-1" frameWidth="14" frameHeight="8"/>
  <SubTexture name="turned" x="24" y="0" width="16" height="8" rotated="true"/>
</TextureAtlas>)";

TEST_F(Textures, AtlasRegionsByNameAndByPrefixInCaseFreeNameOrder) {
    auto base = std::make_shared<ConcreteTexture>(64, 32, ConcreteTexture::Options{});
    std::string error;
    auto atlas = TextureAtlas::fromXml(base, ATLAS, "game-atlas.xml", &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->imagePath(), "game-atlas.atf");
    // Prefixes match by exact case, so "party" leaves out "Party-bomb_02" and "P" finds nothing
    // else.
    EXPECT_EQ(atlas->getNames("party"), (std::vector<std::string>{"party-bomb_01", "party-bomb_10"}));
    EXPECT_EQ(atlas->getNames("P").size(), 1u);
    // An empty prefix matches every name. Sorting ignores case, which puts "Party-bomb_02" second;
    // in byte order its capital would bring it to the front.
    auto all = atlas->getNames("");
    EXPECT_EQ(all.front(), "party-bomb_01");
    EXPECT_EQ(all[1], "Party-bomb_02");
    EXPECT_EQ(atlas->getTextures("party-bomb").size(), 2u);
    EXPECT_EQ(atlas->getTexture("missing"), nullptr);

    auto star = atlas->getTexture("star");
    ASSERT_TRUE(star);
    EXPECT_FLOAT_EQ(star->width(), 10);
    EXPECT_FLOAT_EQ(star->frameWidth(), 14);
    // Asking again gives the same object, not a new region.
    EXPECT_EQ(star, atlas->getTexture("star"));
    float u = 0, v = 0;
    star->adjustTexCoords(u, v);
    EXPECT_FLOAT_EQ(u, 0);
    EXPECT_FLOAT_EQ(v, 8.0f / 32);

    auto turned = atlas->getTexture("turned");  // stored 8 wide, 16 high
    EXPECT_FLOAT_EQ(turned->width(), 16);
    u = 0, v = 0;  // the upright top left sits at the stored top right
    turned->adjustTexCoords(u, v);
    // The stored rectangle starts at x 24 and is 8 wide, so its right edge is at 32 of the 64
    // texels.
    EXPECT_FLOAT_EQ(u, 32.0f / 64);
    EXPECT_FLOAT_EQ(v, 0);
    // Disposing the atlas also disposes the base texture it was built on.
    atlas->dispose();
    EXPECT_TRUE(base->isDisposed());
}

struct BadAtlas {
    const char* what;
    const char* xml;
    const char* message;
};

void PrintTo(const BadAtlas& b, std::ostream* os) { *os << b.what; }

// Takes only the parameter interface, because TestWithParam would bring in a second
// ::testing::Test base beside the one from Textures.
class AtlasFaults : public Textures, public ::testing::WithParamInterface<BadAtlas> {};

TEST_P(AtlasFaults, NameTheFileAndTheRegion) {
    auto base = std::make_shared<ConcreteTexture>(32, 32, ConcreteTexture::Options{});
    std::string error;
    EXPECT_FALSE(TextureAtlas::fromXml(base, GetParam().xml, "assets/textures/1x/game-atlas.xml", &error));
    // A search backwards from position 0 can match only at the very start, so this checks that the
    // message begins with the path.
    EXPECT_EQ(error.rfind("assets/textures/1x/game-atlas.xml: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The base is 32 x 32. "outside" ends at 20 + 16 = 36, and "rotated" is stored 4 wide and 40 high,
// so it overruns the height though the message gives the upright size. "1px" shows that a number
// must use up its whole text. The huge frame values fit a double but exceed the largest float,
// about 3.4e38, and are refused.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, AtlasFaults,
    ::testing::Values(
        BadAtlas{"xml", "<TextureAtlas><SubTexture", "not valid XML"},
        BadAtlas{"root", "<Atlas/>", "no TextureAtlas root"},
        BadAtlas{"outside", R"(<TextureAtlas><SubTexture name="a" x="20" y="0" width="16" height="4"/></TextureAtlas>)",
                 "region \"a\" (20, 0, 16 x 4) lies outside the 32 x 32 image"},
        BadAtlas{"negative", R"(<TextureAtlas><SubTexture name="a" x="-1" y="0" width="4" height="4"/></TextureAtlas>)",
                 "lies outside"},
        BadAtlas{"rotated",
                 R"(<TextureAtlas><SubTexture name="r" x="0" y="0" width="40" height="4" rotated="true"/></TextureAtlas>)",
                 "region \"r\" (0, 0, 40 x 4) lies outside"},
        BadAtlas{"empty", R"(<TextureAtlas><SubTexture name="e" x="0" y="0" width="0" height="4"/></TextureAtlas>)",
                 "empty rectangle"},
        BadAtlas{"number", R"(<TextureAtlas><SubTexture name="n" x="1px" y="0" width="4" height="4"/></TextureAtlas>)",
                 "bad x \"1px\""},
        BadAtlas{"huge_frame",
                 R"(<TextureAtlas><SubTexture name="f" x="0" y="0" width="4" height="4" frameWidth="1e300"/></TextureAtlas>)",
                 "bad frameWidth \"1e300\""},
        BadAtlas{"huge_frame_offset",
                 R"(<TextureAtlas><SubTexture name="f" x="0" y="0" width="4" height="4" frameX="-1e39"/></TextureAtlas>)",
                 "bad frameX \"-1e39\""},
        BadAtlas{"missing", R"(<TextureAtlas><SubTexture name="m" x="0" y="0" width="4"/></TextureAtlas>)",
                 "lacks the attribute height"},
        BadAtlas{"unnamed", R"(<TextureAtlas><SubTexture x="0" y="0" width="4" height="4"/></TextureAtlas>)",
                 "SubTexture #0 has no name"},
        BadAtlas{"twice", R"(<TextureAtlas><SubTexture name="d" x="0" y="0" width="4" height="4"/>
                 <SubTexture name="d" x="4" y="0" width="4" height="4"/></TextureAtlas>)",
                 "named twice"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BitmapData, PixelsAndPngRoundTrip) {
    BitmapData bd(3, 2, 0x80102030);
    bd.setPixel32(2, 1, 0xFFABCDEF);
    EXPECT_EQ(bd.getPixel32(0, 0), 0x80102030u);
    EXPECT_EQ(bd.getPixel32(2, 1), 0xFFABCDEFu);
    // Reading outside the 3 x 2 image yields 0.
    EXPECT_EQ(bd.getPixel32(9, 9), 0u);
    // Red 16 at alpha 128 gives (2048 + 127) / 255 = 8 in integer arithmetic; adding 127 rounds to
    // the nearest value.
    EXPECT_EQ(bd.premultiplied()[0], uint8_t((0x10 * 0x80 + 127) / 255));
    std::string path = ::testing::TempDir() + "/zintaro-bitmapdata.png", error;
    ASSERT_TRUE(bd.savePng(path, &error)) << error;
    auto back = BitmapData::loadPng(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->getPixel32(2, 1), 0xFFABCDEFu);
    // Three bytes cannot be a PNG. The name passed along serves to label the error.
    EXPECT_FALSE(BitmapData::decodePng({1, 2, 3}, "junk.png", &error));
    EXPECT_NE(error.find("junk.png"), std::string::npos);
}

}  // namespace
}  // namespace platform::texture

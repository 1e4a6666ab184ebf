/*
 * Runs the skeletal animation manager on a simulated network and loop: libraries are requested by
 * URL, loaded, asked for movies and removed. A library joins an atlas image, its description and a
 * skeleton file, and its request ends in one complete or one error event. The image is kept in the
 * texture manager under its path, which lets a test register something there beforehand and see
 * how the library copes. Movies run on one clock owned by the manager, which the stage's frame
 * event moves on.
 */
#include <gtest/gtest.h>

#include "core/animation/skeletal/SkeletalAnimationManager.h"
#include "core/assets/TextureTestSupport.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/events/Event.h"

using namespace core::animation::skeletal;
using assets_test::atfBytes;
using assets_test::atlasXml;
using assets_test::Counter;
using assets_test::TextureScope;

namespace {
// The simulated network serves strings, so binary image data is copied byte for byte, zeros
// included.
std::string str(const std::shared_ptr<std::vector<uint8_t>>& b) { return std::string(b->begin(), b->end()); }

struct SkeletalFixture : ::testing::Test {
    TextureScope s;
    platform::events::EventDispatcher stage;
    // Declared after the stage and the texture scope because it keeps pointers to both; members
    // are destroyed in reverse order, so the manager goes first.
    std::shared_ptr<SkeletalAnimationManager> manager =
        std::make_shared<SkeletalAnimationManager>(&stage, &s.resources, &s.files, s.textures.get());
    void SetUp() override {
        manager->initialize();
        s.loop.net.serve("anim/hero.atf", str(atfBytes(32, 16)));
        s.loop.net.serve("anim/hero.xml", atlasXml("anim/hero.atf", 16, 16, {"arm", "leg"}));
        s.loop.net.serve("anim/hero.json", R"({"name":"hero","armature":[{"name":"walker"}]})");
        s.loop.net.serve("anim/hero-atlas.json", R"({"imagePath":"hero.atf"})");
        s.loop.net.serve("anim/broken.json", "{not json");
    }
    // Lets pending loads finish: 20 steps of 25 ms make 500 ms of simulated time, and no real
    // waiting.
    void settle() {
        for (int i = 0; i < 20; ++i) s.loop.advance(25);
    }
    void frame() { stage.dispatchEventWith(platform::events::Event::ENTER_FRAME); }
};
}  // namespace

// A request is shared by name only until it ends. Before loading, the second call returns the same
// object; after completion, the same call makes a new one.
TEST_F(SkeletalFixture, LibraryLoadsOnceWhileQueuedAndAgainAfterItEnded) {
    auto a = manager->createLibraryFromUrls("hero", "anim/hero.atf", "anim/hero.xml", "anim/hero.json");
    auto b = manager->createLibraryFromUrls("hero", "anim/hero.atf", "anim/hero.xml", "anim/hero.json");
    EXPECT_EQ(a, b);
    Counter n;
    n.watch(*a);
    a->load();
    settle();
    ASSERT_EQ(n.complete, 1);
    EXPECT_DOUBLE_EQ(a->progress(), 1);
    auto movie = manager->getMovie("hero", "walker");
    ASSERT_NE(movie, nullptr);
    // getMovie itself puts the new movie on the shared clock, so the caller need not add it.
    EXPECT_TRUE(manager->clock().contains(movie.get()));
    EXPECT_EQ(manager->getMovie("hero", "nobody"), nullptr);
    EXPECT_EQ(manager->clock().size(), 1u) << "nothing built, nothing added";
    auto c = manager->createLibraryFromUrls("hero", "anim/hero.atf", "anim/hero.xml", "anim/hero.json");
    EXPECT_NE(c, a);
    manager->removeLibrary("hero");
    // Removing the library drops its skeleton data, so the name no longer builds movies.
    EXPECT_EQ(manager->getMovie("hero", "walker"), nullptr);
}

// The texture manager with its two removals noted.
struct RecordingTextures : core::assets::textureManager::TextureManager {
    using TextureManager::TextureManager;
    // Removals in the order they were asked for. Each override notes the call and then passes it
    // on, so the real manager's behaviour stays as it is.
    std::vector<std::string> removals;
    void removeTexture(const std::string& name, bool dispose) override {
        removals.push_back("removeTexture " + name + (dispose ? " dispose" : ""));
        TextureManager::removeTexture(name, dispose);
    }
    void removeTextureAtlas(const std::string& name, bool dispose) override {
        removals.push_back("removeTextureAtlas " + name + (dispose ? " dispose" : ""));
        TextureManager::removeTextureAtlas(name, dispose);
    }
};

// The image path holds an atlas, yet the library releases it with removeTexture and without
// disposal. The atlas therefore stays available to others that use the same path.
TEST(SkeletalLibrary, RemovingALibraryReleasesItsImagePathAsATextureWithoutDisposal) {
    TextureScope s;
    auto textures = std::make_shared<RecordingTextures>(&s.resources, &s.files);
    textures->initialize(25, 256);
    platform::events::EventDispatcher stage;
    auto manager = std::make_shared<SkeletalAnimationManager>(&stage, &s.resources, &s.files, textures.get());
    manager->initialize();
    s.loop.net.serve("anim/hero.atf", str(atfBytes(32, 16)));
    s.loop.net.serve("anim/hero.xml", atlasXml("anim/hero.atf", 16, 16, {"arm", "leg"}));
    s.loop.net.serve("anim/hero.json", R"({"name":"hero","armature":[{"name":"walker"}]})");
    auto r = manager->createLibraryFromUrls("hero", "anim/hero.atf", "anim/hero.xml", "anim/hero.json");
    r->load();
    for (int i = 0; i < 20; ++i) s.loop.advance(25);
    ASSERT_NE(manager->getMovie("hero", "walker"), nullptr);

    manager->removeLibrary("nobody");
    EXPECT_TRUE(textures->removals.empty()) << "no image recorded for that name";
    manager->removeLibrary("hero");
    EXPECT_EQ(textures->removals, std::vector<std::string>{"removeTexture anim/hero.atf"});
    EXPECT_EQ(manager->getMovie("hero", "walker"), nullptr);
    EXPECT_NE(textures->getTextureAtlas("anim/hero.atf"), nullptr) << "the atlas is not disposed";
    // The first removal also forgot the recorded image path, so a repeat does not release a
    // texture that someone else may have registered since.
    manager->removeLibrary("hero");
    EXPECT_EQ(textures->removals.size(), 1u) << "the name's image was released once";
    // The animation manager goes first because it still points to the texture manager.
    manager->destroy();
    textures->destroy();
}

TEST_F(SkeletalFixture, DescriptionIsXmlByItsExtensionOtherwiseJson) {
    // The atlas is registered first, so every library finds it whatever its description.
    auto atlas = s.textures->createTextureAtlasFromUrl("anim/hero.atf", "anim/hero.xml");
    atlas->load();
    settle();
    ASSERT_TRUE(s.textures->isTextureAtlas("anim/hero.atf"));
    // The same text is accepted as hero-atlas.json below. Under an .xml name it is parsed as XML
    // and fails, which shows that the extension decides and not the content.
    s.loop.net.serve("anim/notxml.xml", R"({"imagePath":"hero.atf"})");
    struct Case {
        std::string config;
        std::string skeleton;
        bool ok;
    };
    int i = 0;
    for (const Case& c : {Case{"anim/hero.xml", "anim/hero.json", true}, Case{"anim/hero-atlas.json", "anim/hero.json", true},
                          Case{"anim/broken.json", "anim/hero.json", false}, Case{"anim/notxml.xml", "anim/hero.json", false},
                          Case{"anim/hero.xml", "anim/broken.json", false}}) {
        // A new name each time gives every case its own request, untouched by the libraries loaded
        // before it.
        auto r = manager->createLibraryFromUrls("lib" + std::to_string(i++), "anim/hero.atf", c.config, c.skeleton);
        Counter n;
        n.watch(*r);
        r->load();
        settle();
        // Exactly one of the two events is expected, so a failure must not be followed by a
        // completion.
        EXPECT_EQ(n.complete, c.ok ? 1 : 0) << c.config << " " << c.skeleton;
        EXPECT_EQ(n.error, c.ok ? 0 : 1) << c.config << " " << c.skeleton;
    }
}

// None of the three files is served, and still the listener hears a single error rather than one
// for each file.
TEST_F(SkeletalFixture, FailingAtlasAndFilesGiveOneError) {
    auto r = manager->createLibraryFromUrls("ghost", "anim/none.atf", "anim/none.xml", "anim/none.json");
    Counter n;
    n.watch(*r);
    r->load();
    settle();
    EXPECT_EQ(n.error, 1);
    EXPECT_EQ(n.complete, 0);
}

TEST_F(SkeletalFixture, PlainTextureUnderTheImagePathEndsWithError) {
    // All the library's files can be loaded here; the error comes from the path being taken by a
    // plain texture, which has no regions to build parts from.
    s.textures->addTexture("anim/hero.atf",
                           core::assets::textureManager::util::AdvancedTexture::fromBitmapData(assets_test::bitmap(4, 4), false, true), 1);
    auto r = manager->createLibraryFromUrls("hero", "anim/hero.atf", "anim/hero.xml", "anim/hero.json");
    Counter n;
    n.watch(*r);
    r->load();
    settle();
    EXPECT_EQ(n.error, 1);
}

TEST_F(SkeletalFixture, TheSharedClockFollowsFramesUntilDestroy) {
    frame();
    frame();
    EXPECT_EQ(manager->clock().advances(), 2);
    // destroy takes the manager off the stage's frame event, so the third frame leaves the count
    // at 2.
    manager->destroy();
    frame();
    EXPECT_EQ(manager->clock().advances(), 2);
}

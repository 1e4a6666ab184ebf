/*
 * Drives TextureManager with a hand-moved clock, from a request to the texture's release. Requests
 * collect in a creation queue; after a quiet interval a timer makes one bitmap texture per tick,
 * while ATF data is uploaded asynchronously and registered on a later turn. Registered textures
 * and atlases carry a size, a priority and a use count, which fetching raises and removal without
 * dispose lowers. When the total is over the budget, a delayed eviction drops entries nobody uses.
 * Waiters always hear ":ok" or ":fail" in a log.
 */
#include <gtest/gtest.h>
#include <functional>

#include "core/assets/TextureTestSupport.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/texture/ConcreteTexture.h"

using namespace core::assets::textureManager;
using assets_test::atfBytes;
using assets_test::atlasXml;
using assets_test::bitmap;
using assets_test::TextureScope;
using Log = std::vector<std::string>;

TEST(TextureManagerTest, TwoRequestsMakeOneTextureAndBothHearInOrder) {
    Log log;
    TextureScope s;
    s.request("a.png", false, bitmap(8, 8), nullptr, log, 1, {}, "first");
    s.loop.advance(20);
    s.request("a.png", false, bitmap(8, 8), nullptr, log, 1, {}, "second");
    EXPECT_EQ(s.textures->creationQueue().size(), 1u) << "a name is queued once";
    // The creation interval is 25 ms: 20 + 4 leaves the clock at 24, and one more millisecond
    // fires it.
    s.loop.advance(4);
    EXPECT_TRUE(log.empty());
    s.loop.advance(1);  // the second request for the name did not restart the interval
    EXPECT_EQ(log, (Log{"first:ok", "second:ok"}));
    EXPECT_TRUE(s.textures->isTexture("a.png"));
    // The texture is already registered, so no queue entry or tick is needed.
    s.request("a.png", false, bitmap(8, 8), nullptr, log, 1, {}, "third");
    EXPECT_EQ(log.back(), "third:ok") << "answered within the request";
}

TEST(TextureManagerTest, EveryNewNameRestartsTheInterval) {
    Log log;
    TextureScope s;
    // The names arrive at 0, 20, 40 and 60 ms, each before the 25 ms of the one before are over.
    // The first tick therefore comes at 60 + 25 = 85 ms, which is the 80 ms of this loop plus the
    // 5 below.
    for (int i = 0; i < 4; ++i) {
        s.request("t" + std::to_string(i) + ".png", false, bitmap(4, 4), nullptr, log);
        s.loop.advance(20);
    }
    EXPECT_TRUE(log.empty());
    s.loop.advance(5);
    EXPECT_EQ(log, (Log{"t0.png:ok"})) << "one bitmap per tick";
    // After the first tick the timer goes on every 25 ms, so three more ticks serve the three
    // remaining names.
    s.loop.advance(25 * 3);
    EXPECT_EQ(log.size(), 4u);
}

TEST(TextureManagerTest, HighPriorityGoesToTheFront) {
    // The clock never moves, so all three requests are still waiting when the scope ends. The log
    // is declared first because it must outlive their last answers.
    Log log;
    TextureScope s;
    s.request("p3a.png", false, bitmap(4, 4), nullptr, log, 3);
    s.request("p1.png", false, bitmap(4, 4), nullptr, log, 1);
    s.request("p3b.png", false, bitmap(4, 4), nullptr, log, 3);
    std::vector<std::string> order;
    for (auto& r : s.textures->creationQueue()) order.push_back(r.nameTexture);
    // Each request of priority 3 is put at the very front, so the later one overtakes the earlier
    // one, while priority 1 stays behind both.
    EXPECT_EQ(order, (std::vector<std::string>{"p3b.png", "p3a.png", "p1.png"}));
}

TEST(TextureManagerTest, PausedRequestsWaitAndThenComeInQueueOrder) {
    Log log;
    TextureScope s;
    s.textures->pauseCreateTextures(true);
    s.request("a.png", false, bitmap(4, 4), nullptr, log);
    s.request("b.png", false, bitmap(4, 4), nullptr, log);
    s.loop.advance(100);
    EXPECT_TRUE(log.empty());
    // The pause stops the timer itself and does not merely ignore its ticks.
    EXPECT_FALSE(s.textures->creationTimerRunning());
    s.textures->pauseCreateTextures(false);
    // Lifting the pause starts a full interval, so the first texture comes 25 ms later and not at
    // once.
    s.loop.advance(25);
    EXPECT_EQ(log, (Log{"a.png:ok"}));
    s.loop.advance(25);
    EXPECT_EQ(log, (Log{"a.png:ok", "b.png:ok"}));
    // This third tick finds the queue empty; only then is the timer dropped, not right after the
    // last texture.
    s.loop.advance(25);
    EXPECT_FALSE(s.textures->creationTimerRunning()) << "an empty queue drops the timer";
}

TEST(TextureManagerTest, AtfAtlasAndBitmapStartInOneTick) {
    Log log;
    TextureScope s;
    s.request("g.atf", true, nullptr, atfBytes(64, 32), log, 1, atlasXml("g.atf", 16, 16, {"r1", "r2"}));
    s.request("b.png", false, bitmap(4, 4), nullptr, log);
    // Moving the clock and running a single turn stops between the tick and the end of the upload.
    // loop.advance() would not show this state in between.
    s.loop.clock.advance(25);
    s.loop.queue.runTurn();
    // The atlas was requested first, but its upload is still running, so the bitmap made in the
    // same tick answers before it.
    EXPECT_EQ(log, (Log{"b.png:ok"}));
    EXPECT_EQ(s.textures->pendingUploads(), 1u);
    EXPECT_FALSE(s.textures->isTextureAtlas("g.atf"));
    s.loop.drain();
    EXPECT_EQ(log, (Log{"b.png:ok", "g.atf:ok"}));
    ASSERT_TRUE(s.textures->isTextureAtlas("g.atf"));
    // The size is the pixel count times a factor per kind: 1 for ATF and 6 for bitmaps, as the
    // totals in the tests below show. That makes 64 * 32 = 2048 for the atlas and 4 * 4 * 6 = 96
    // for the bitmap.
    EXPECT_EQ(s.textures->atlasItem("g.atf")->size, 64 * 32 * Item::SIZE_TEXTURE_ATF);
    EXPECT_EQ(s.textures->textureItem("b.png")->size, 4 * 4 * Item::SIZE_TEXTURE_NOT_ATF);
    EXPECT_FALSE(s.textures->getTextureInAtlas("r2")->root()->premultipliedAlpha()) << "container data is straight";
    EXPECT_TRUE(s.textures->getTexture("b.png")->root()->premultipliedAlpha());
}

TEST(TextureManagerTest, AtfIsDecidedByTheNameAlone) {
    struct Case {
        std::string name;
        bool giveBitmap;
        bool made;
    };
    // A name counts as ATF when ".atf" occurs in it after the first character, not only at its
    // end. "img.atf.png" is therefore taken for ATF and fails with only a bitmap, while
    // ".atf-first.png" counts as a bitmap. "data.bin" has ATF bytes, but its name asks for a
    // bitmap, so it fails too.
    for (const Case& c : {Case{"img.atf.png", true, false}, Case{".atf-first.png", true, true},
                          Case{"data.atf", false, true}, Case{"data.bin", false, false}}) {
        Log again;  // outlives the manager, which tells its last waiters on destroy
        Log log;
        TextureScope s;
        platform::log::Capture capture;
        s.request(c.name, false, c.giveBitmap ? bitmap(4, 4) : nullptr, c.giveBitmap ? nullptr : atfBytes(4, 4), log);
        s.loop.advance(30);
        EXPECT_EQ(s.textures->isTexture(c.name), c.made) << c.name;
        EXPECT_EQ(log, (Log{c.name + (c.made ? ":ok" : ":fail")})) << c.name;
        EXPECT_EQ(capture.contains("error create texture"), !c.made) << c.name;
        if (!c.made) {
            EXPECT_TRUE(capture.contains(c.name)) << "the line names the texture";
            EXPECT_FALSE(s.textures->isWaiting(c.name)) << "the waiting list is dropped";
            // Both kinds of data are passed this time. Only the queueing is checked, so this
            // request is still unanswered at the end of the scope.
            s.request(c.name, false, bitmap(4, 4), atfBytes(4, 4), again);
            EXPECT_EQ(s.textures->creationQueue().size(), 1u) << "a later request starts afresh";
        }
    }
}

TEST(TextureManagerTest, UnusedTextureIsEvictedOverTheBudget) {
    for (bool fetched : {false, true}) {
        Log log;
        // The argument sets a small budget, which this one texture of 512 * 512 * 6 = 1572864
        // exceeds by itself.
        TextureScope s(1);
        s.request("big.png", false, bitmap(512, 512), nullptr, log);
        s.loop.advance(25);
        ASSERT_TRUE(s.textures->isTexture("big.png"));
        EXPECT_EQ(s.textures->sizeTextures(), 512 * 512 * 6);
        std::shared_ptr<platform::texture::Texture> held;
        if (fetched) held = s.textures->getTexture("big.png");
        // Eviction runs about 2000 ms after the registration: at 1990 ms the texture is still
        // there, at 2010 ms it is gone. A fetched one has a use count of 1 and stays, even though
        // the total remains over the budget.
        s.loop.advance(1990, 10);
        EXPECT_TRUE(s.textures->isTexture("big.png"));
        s.loop.advance(20, 10);
        EXPECT_EQ(s.textures->isTexture("big.png"), fetched);
        EXPECT_EQ(s.textures->sizeTextures(), fetched ? 512 * 512 * 6 : 0);
    }
}

TEST(TextureManagerTest, EvictionEmptiesTheLowestPriorityFirstAndStopsBelowBudget) {
    TextureScope s(1);
    using util::AdvancedTexture;
    // Each texture counts 256 * 256 * 6 = 393216, so three make 1179648, which is over the budget.
    // Dropping p1 leaves 786432, which is below it, so p2 and p3 stay although nobody uses them
    // either.
    for (int p = 1; p <= 3; ++p)
        s.textures->addTexture("p" + std::to_string(p), AdvancedTexture::fromBitmapData(bitmap(256, 256), false, true), p);
    EXPECT_GT(s.textures->sizeTextures(), s.textures->budget());
    s.loop.advance(2000, 100);
    EXPECT_FALSE(s.textures->isTexture("p1"));
    EXPECT_TRUE(s.textures->isTexture("p2"));
    EXPECT_TRUE(s.textures->isTexture("p3"));

    // A count lowered below 0 is as evictable as 0.
    TextureScope t(1);
    t.textures->addTexture("held", AdvancedTexture::fromBitmapData(bitmap(512, 512), false, true), 1);
    t.textures->getTexture("held");
    // Without the dispose argument a removal only lowers the use count and leaves the texture
    // registered. One fetch and two removals give 1, 0 and then -1.
    t.textures->removeTexture("held");
    t.textures->removeTexture("held");
    EXPECT_EQ(t.textures->textureItem("held")->useTexture, -1);
    t.loop.advance(2000, 100);
    EXPECT_FALSE(t.textures->isTexture("held"));
}

TEST(TextureManagerTest, LoadedAtlasesArePinnedWhileDirectOnesMayGo) {
    Log log;
    TextureScope s(1);
    // The atlas counts 1024 * 1024 = 1048576 and the small one below adds 8 * 8 * 6 = 384. Both
    // have priority 1 and neither was fetched; what differs is that an atlas from a request starts
    // out held, while one added directly does not.
    s.request("pinned.atf", true, nullptr, atfBytes(1024, 1024), log, 1, atlasXml("pinned.atf", 16, 16, {"a"}));
    s.loop.advance(25);
    s.textures->addTextureAtlas(
        "direct", std::make_shared<platform::texture::TextureAtlas>(util::AdvancedTexture::fromBitmapData(bitmap(8, 8), false, true)),
        1);
    s.loop.advance(2000, 100);
    EXPECT_TRUE(s.textures->isTextureAtlas("pinned.atf"));
    EXPECT_FALSE(s.textures->isTextureAtlas("direct"));
}

TEST(TextureManagerTest, SizeTotalDoesNotOverflow32Bits) {
    TextureScope s;
    platform::texture::ConcreteTexture::Options o;
    for (int i = 0; i < 3; ++i)
        s.textures->addTexture("huge" + std::to_string(i),
                               std::make_shared<platform::texture::ConcreteTexture>(16384, 16384, o), 1);
    // One texture counts 1610612736, so two already pass the signed 32-bit limit and three, at
    // 4831838208, pass the unsigned one. The cast comes first so that the expected value is itself
    // multiplied in 64 bits.
    EXPECT_EQ(s.textures->sizeTextures(), int64_t(3) * 16384 * 16384 * 6);
}

TEST(TextureManagerTest, NamesAsTextureAndAtlasLiveSideBySide) {
    TextureScope s;
    platform::log::Capture capture;
    auto tex = util::AdvancedTexture::fromBitmapData(bitmap(8, 8), false, true);
    auto atlasTex = util::AdvancedTexture::fromBitmapData(bitmap(16, 16), false, true);
    // Textures and atlases are kept apart, so one name can stand for both without the "already
    // loaded" message, and a fetch raises only the count of its own kind.
    s.textures->addTexture("same", tex, 1);
    s.textures->addTextureAtlas("same", std::make_shared<platform::texture::TextureAtlas>(atlasTex), 1);
    EXPECT_TRUE(s.textures->isTexture("same"));
    EXPECT_TRUE(s.textures->isTextureAtlas("same"));
    s.textures->getTexture("same");
    EXPECT_EQ(s.textures->textureItem("same")->useTexture, 1);
    EXPECT_EQ(s.textures->atlasItem("same")->useTexture, 0);
    EXPECT_FALSE(capture.contains("this texture is already loaded"));
    // A miss in the atlases is silent.
    EXPECT_EQ(s.textures->getTextureInAtlas("nowhere"), nullptr);
    // Checked before the next lookups, because those two do write a line for a missing name.
    EXPECT_TRUE(capture.entries().empty());
    EXPECT_EQ(s.textures->getTexture("nowhere"), nullptr);
    EXPECT_TRUE(capture.contains("texture not found, name = nowhere"));
    EXPECT_EQ(s.textures->getTextureAtlas("nowhere"), nullptr);
    EXPECT_TRUE(capture.contains("atlas not found, name = nowhere"));
}

TEST(TextureManagerTest, RegisteringANameTwiceReleasesTheOldTexture) {
    TextureScope s;
    platform::log::Capture capture;
    auto first = util::AdvancedTexture::fromBitmapData(bitmap(8, 8), false, true);
    auto second = util::AdvancedTexture::fromBitmapData(bitmap(16, 16), false, true);
    s.textures->addTexture("n", first, 1);
    // Nobody fetched the first texture, so it is disposed of during this call and its 384 leave
    // the total, which is then 16 * 16 * 6 = 1536.
    s.textures->addTexture("n", second, 1);
    EXPECT_TRUE(capture.contains("this texture is already loaded"));
    EXPECT_TRUE(first->root()->isDisposed());
    EXPECT_FALSE(second->root()->isDisposed());
    EXPECT_EQ(s.textures->sizeTextures(), 16 * 16 * 6);
    // With the dispose argument set, the texture is dropped and freed at once instead of only
    // being released.
    s.textures->removeTexture("n", true);
    EXPECT_EQ(s.textures->sizeTextures(), 0);
    EXPECT_TRUE(second->root()->isDisposed());
}

TEST(TextureManagerTest, UploadCompletionAfterDestroyOrClearIsDropped) {
    for (bool clear : {false, true}) {
        Log log, again;
        TextureScope s;
        s.request("late.atf", false, nullptr, atfBytes(8, 8), log);
        // Stops with the upload started but not yet reported, so the manager is cleared or
        // destroyed while a completion is still on its way.
        s.loop.clock.advance(25);
        s.loop.queue.runTurn();
        ASSERT_EQ(s.textures->pendingUploads(), 1u);
        if (clear)
            s.textures->clearAllTextuere();
        else
            s.textures->destroy();
        // Delivers that late completion. It must neither register the texture nor add an ":ok"
        // after the ":fail" the waiter already got.
        s.loop.drain();
        EXPECT_FALSE(s.textures->isTexture("late.atf"));
        EXPECT_EQ(log, (Log{"late.atf:fail"})) << "the waiter hears that nothing will come";
        if (clear) {
            s.request("late.atf", false, nullptr, atfBytes(8, 8), again);
            s.loop.advance(30);
            EXPECT_EQ(again, (Log{"late.atf:ok"})) << "a cleared manager takes requests again";
        }
    }
}

TEST(TextureManagerTest, GetTexturesListsEachAtlasInNameOrder) {
    Log log;
    TextureScope s;
    // The regions are given out of order on purpose. The result is sorted inside each atlas but
    // not across them: "fx-0" of the second atlas follows "fx-3" of the first, and "other" is left
    // out because it lacks the prefix.
    s.request("one.atf", true, nullptr, atfBytes(64, 16), log, 1, atlasXml("one.atf", 16, 16, {"fx-3", "fx-1", "fx-2", "other"}));
    s.request("two.atf", true, nullptr, atfBytes(32, 16), log, 1, atlasXml("two.atf", 16, 16, {"fx-0", "fx-9"}));
    // One tick is enough for both atlases, because the limit of one per tick applies to bitmaps
    // and not to ATF uploads.
    s.loop.advance(30);
    ASSERT_EQ(log.size(), 2u);
    std::vector<std::shared_ptr<platform::texture::Texture>> list;
    s.textures->getTextures("fx", list);
    ASSERT_EQ(list.size(), 5u);
    auto one = s.textures->getTextureAtlas("one.atf");
    auto two = s.textures->getTextureAtlas("two.atf");
    EXPECT_EQ(list, (std::vector<std::shared_ptr<platform::texture::Texture>>{
                        one->getTexture("fx-1"), one->getTexture("fx-2"), one->getTexture("fx-3"),
                        two->getTexture("fx-0"), two->getTexture("fx-9")}));
}

// Whatever takes an entry out of the manager frees its GPU texture: the
// context's live count comes back to where it was.
TEST(TextureManagerGpu, EveryWayOutFreesTheGpuTextures) {
    struct Case {
        const char* name;
        // Takes the texture "t" and the atlas "a.atf" out of the manager in one particular way;
        // afterwards both must be gone from the GPU.
        std::function<void(TextureScope&)> out;
    };
    const Case cases[] = {
        {"removal with dispose",
         [](TextureScope& s) {
             s.textures->removeTexture("t", true);
             s.textures->removeTextureAtlas("a.atf", true);
         }},
        {"eviction over the budget", [](TextureScope& s) { s.loop.advance(2000, 100); }},
        {"clearing", [](TextureScope& s) { s.textures->clearAllTextuere(); }},
        {"destroy", [](TextureScope& s) { s.textures->destroy(); }},
        {"both names registered again, nobody using them",
         [](TextureScope& s) {
             // Registering the names again frees the two old textures, since nobody fetched them.
             // The two removals then free the replacements, so a leak on either side would show in
             // the count.
             s.textures->addTexture("t", util::AdvancedTexture::fromBitmapData(bitmap(8, 8), false, true), 1);
             s.textures->addTextureAtlas(
                 "a.atf", std::make_shared<platform::texture::TextureAtlas>(
                              util::AdvancedTexture::fromBitmapData(bitmap(8, 8), false, true)), 1);
             s.textures->removeTexture("t", true);
             s.textures->removeTextureAtlas("a.atf", true);
         }},
    };
    for (const Case& c : cases) {
        Log log;
        TextureScope s(1);
        // Taken after the scope is set up, so that anything live by then belongs to the baseline.
        const size_t before = s.renderer->context().liveTextures();
        // This texture alone is over the budget with 1572864, so evicting just the atlas, which
        // counts 393216, would not be enough.
        s.textures->addTexture("t", util::AdvancedTexture::fromBitmapData(bitmap(512, 512), false, true), 1);
        s.textures->addTextureAtlas(
            "a.atf", std::make_shared<platform::texture::TextureAtlas>(
                         util::AdvancedTexture::fromBitmapData(bitmap(256, 256), false, true)), 1);
        ASSERT_EQ(s.renderer->context().liveTextures(), before + 2) << c.name;
        c.out(s);
        EXPECT_FALSE(s.textures->isTexture("t")) << c.name;
        EXPECT_EQ(s.renderer->context().liveTextures(), before) << c.name;
    }
}

// An atlas the loaders brought in is held while nobody has said they are done
// with it, and goes by eviction like any other once its users released it.
TEST(TextureManagerEviction, ALoadedAtlasIsEvictableOnceReleased) {
    struct Case {
        const char* name;
        int fetches;
        int releases;
        bool evicted;
    };
    // The hold a loaded atlas starts with is not added to the fetches: one fetch and one release
    // already make it evictable. Without a fetch, a single release ends that hold. Two fetches
    // need two releases, so the last case stays.
    for (const Case& c : {Case{"never released", 0, 0, false}, Case{"fetched and released", 1, 1, true},
                          Case{"released without a fetch", 0, 1, true}, Case{"fetched twice, released once", 2, 1, false}}) {
        Log log;
        TextureScope s(1);
        // 2048 * 1024 = 2097152 is over the budget for one atlas alone, so every registration here
        // leads to an eviction attempt.
        s.request("level1.atf", true, nullptr, atfBytes(2048, 1024), log, 1, atlasXml("level1.atf", 16, 16, {"l1"}));
        s.loop.advance(25);
        ASSERT_TRUE(s.textures->isTextureAtlas("level1.atf")) << c.name;
        for (int i = 0; i < c.fetches; ++i) s.textures->getTextureAtlas("level1.atf");
        s.loop.advance(2000, 100);  // the eviction of its own registration finds it in use
        ASSERT_TRUE(s.textures->isTextureAtlas("level1.atf")) << c.name;
        for (int i = 0; i < c.releases; ++i) s.textures->removeTextureAtlas("level1.atf");
        // The next level's atlas goes over the budget and brings an eviction.
        s.request("level2.atf", true, nullptr, atfBytes(2048, 1024), log, 1, atlasXml("level2.atf", 16, 16, {"l2"}));
        // The first step creates the second atlas; the long one after it reaches the eviction that
        // its registration has brought on.
        s.loop.advance(25);
        s.loop.advance(2000, 100);
        EXPECT_EQ(s.textures->isTextureAtlas("level1.atf"), !c.evicted) << c.name;
        // The regions go with their atlas, so looking one up by name must not find it any more.
        EXPECT_EQ(s.textures->getTextureInAtlas("l1") == nullptr, c.evicted) << c.name;
        EXPECT_TRUE(s.textures->isTextureAtlas("level2.atf")) << c.name << ": not yet released";
        EXPECT_EQ(s.textures->sizeTextures(), (c.evicted ? 1 : 2) * 2048 * 1024) << c.name;
    }
}

// A name registered again while its old texture is in use: whoever drew the
// old one keeps drawing it until they release it; then it is freed.
TEST(TextureManagerRegistration, ANameRegisteredAgainKeepsTheOldTextureUntilItsUsersLetGo) {
    // The same steps run once for plain textures and once for atlases, through the three helpers
    // below, since both kinds must follow the same rule.
    for (bool atlas : {false, true}) {
        SCOPED_TRACE(atlas ? "atlas" : "texture");
        TextureScope s;
        auto first = util::AdvancedTexture::fromBitmapData(bitmap(8, 8), false, true);
        auto second = util::AdvancedTexture::fromBitmapData(bitmap(16, 16), false, true);
        auto atlasOf = [](std::shared_ptr<platform::texture::Texture> t) {
            auto a = std::make_shared<platform::texture::TextureAtlas>(t);
            a->addRegion("r", {0, 0, 4, 4});
            return a;
        };
        auto add = [&](std::shared_ptr<platform::texture::Texture> t) {
            if (atlas)
                s.textures->addTextureAtlas("n", atlasOf(t), 1);
            else
                s.textures->addTexture("n", t, 1);
        };
        // Each call counts as one more user of whatever the name currently stands for, so every
        // fetch needs a matching release.
        auto fetch = [&]() -> std::shared_ptr<platform::texture::Texture> {
            return atlas ? s.textures->getTextureAtlas("n")->getTexture("r") : s.textures->getTexture("n");
        };
        // A release carries only the name, so the manager has to decide whether it is meant for
        // the new texture or for a replaced one.
        auto release = [&] { atlas ? s.textures->removeTextureAtlas("n") : s.textures->removeTexture("n"); };

        add(first);
        platform::scene::Stage stage(64, 64);
        auto view = std::make_shared<platform::scene::Image>(fetch());
        // This view is never put on the stage; its fetch makes it the second user, and so only one
        // draw call is expected below.
        auto otherView = std::make_shared<platform::scene::Image>(fetch());
        stage.addChild(view);
        add(second);
        EXPECT_FALSE(first->root()->isDisposed()) << "two users still draw it";
        s.renderer->renderStage(stage);
        EXPECT_EQ(s.renderer->frameStats().drawCalls, 1);
        EXPECT_NE(view->texture()->root()->gpuId(), 0u);
        // Apart from the check, this fetch gives the new texture its one user, which the first
        // release below takes away again.
        EXPECT_EQ(fetch()->root(), second->root()) << "the name gives the new texture";
        release();  // the new texture's user
        // The replaced texture still counts until it is freed: (64 + 256) * 6 = 1920.
        EXPECT_EQ(s.textures->sizeTextures(), (8 * 8 + 16 * 16) * 6) << "both are alive";
        // The new texture has no users left, so this release and the next go to the replaced one
        // and bring its two users down to none.
        release();
        EXPECT_FALSE(first->root()->isDisposed()) << "one user is left";
        release();
        EXPECT_TRUE(first->root()->isDisposed()) << "its last user let go";
        EXPECT_FALSE(second->root()->isDisposed());
        EXPECT_EQ(s.textures->sizeTextures(), 16 * 16 * 6);
        EXPECT_EQ(s.renderer->context().liveTextures(), 1u);
    }
}

/*
 * Checks how a batch of resources counts its entries, when it answers and what a failed entry does
 * to it. The fixture starts the managers on a test loop and registers a factory whose loaders wait
 * for finish(), unless endAtOnce is set, so a test can stop between two entries and read the
 * progress. Files take the other path: they answer from the fake network when the loop is drained.
 * Counters are attached before load(), because a batch with nothing left to load answers inside
 * that call.
 */
#include <gtest/gtest.h>

#include "core/assets/AssetsTestSupport.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/resourceManager/Resource.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "platform/log/Log.h"

using namespace core::assets;
using assets_test::Counter;
using assets_test::LoopScope;
using assets_test::ManualFactory;
using assets_test::ManualLoader;
using resourceManager::IResourcePtr;

namespace {
// The loop is declared first and so destroyed last, after the managers that run on it. The
// resource manager keeps a pointer to the file manager and for that reason comes after it.
struct BatchFixture : ::testing::Test {
    LoopScope loop;
    fileManager::FileManager files;
    resourceManager::ResourceManager manager{&files};
    std::shared_ptr<ManualFactory> factory = std::make_shared<ManualFactory>();
    void SetUp() override {
        files.initialize();
        manager.initialize();
        manager.registeredFactory("Manual", factory);
    }
    // Neither cast is checked, so this may be used only on resources made through the "Manual"
    // factory, never on files. The reference points into the resource, which must stay alive while
    // it is used.
    ManualLoader& loaderOf(const IResourcePtr& r) {
        return *std::static_pointer_cast<ManualLoader>(std::static_pointer_cast<resourceManager::Resource>(r)->loader());
    }
    std::shared_ptr<BatchResourceLoader> batch() { return std::make_shared<BatchResourceLoader>(&manager); }
};
}  // namespace

// With four entries each finished one adds a quarter. The first sample is taken after load() and
// before any finish, which shows that starting an entry does not count as progress.
TEST_F(BatchFixture, ProgressMovesInWholeEntrySteps) {
    auto b = batch();
    std::vector<IResourcePtr> rs;
    for (int i = 0; i < 4; ++i) {
        rs.push_back(manager.createResource("Manual", "r" + std::to_string(i)));
        b->add(rs.back());
    }
    Counter n;
    n.watch(*b);
    b->load();
    std::vector<double> seen = {b->progress()};
    for (auto& r : rs) {
        loaderOf(r).finish(true);
        seen.push_back(b->progress());
    }
    EXPECT_EQ(seen, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(n.complete, 1);
    EXPECT_TRUE(b->isLoaded());
}

// Progress stays 0 in both cases although "complete" is sent: an entry that had ended before the
// start is not counted. Code that waits for progress to reach 1 would wait forever here, so
// "complete" is the signal to use.
TEST_F(BatchFixture, NothingLeftToLoadAnswersInsideLoad) {
    auto empty = batch();
    Counter e;
    e.watch(*empty);
    empty->load();
    EXPECT_EQ(e.complete, 1);
    EXPECT_DOUBLE_EQ(empty->progress(), 0);

    // With 1 the loader succeeds inside its own load(), and with 2, used further down, it fails
    // there.
    factory->endAtOnce = 1;
    auto r = manager.createResource("Manual", "done");
    r->load();
    auto all = batch();
    all->add(r);
    Counter a;
    a.watch(*all);
    all->load();
    EXPECT_EQ(a.complete, 1);
    EXPECT_DOUBLE_EQ(all->progress(), 0) << "nothing was counted";
}

TEST_F(BatchFixture, FilesCompleteOnALaterTurn) {
    loop.net.serve("a.xml", "<a/>");
    auto file = files.createFileFromFileInfo(files.createFileInfo("a.xml"));
    auto b = batch();
    b->add(file);
    {
        platform::log::Capture log;
        // A second descriptor with the same path yields the cached file, so the batch meets the
        // same entry again, logs it and keeps its count at 1.
        b->add(files.createFileFromFileInfo(files.createFileInfo("a.xml")));
        EXPECT_TRUE(log.contains("the file has already been added"));
    }
    EXPECT_EQ(b->expectedCount(), 1u);
    Counter n;
    n.watch(*b);
    b->load();
    EXPECT_EQ(n.complete, 0);
    loop.drain();
    EXPECT_EQ(n.complete, 1);
    EXPECT_EQ(b->getResourceLoadeded("a.xml"), file);
    // Destroying the batch leaves the cached file to its other readers.
    b->destroy();
    EXPECT_EQ(files.getFile("a.xml")->content(), "<a/>");
    EXPECT_FALSE(b->isLoaded());
}

// The failure comes first and both other entries succeed after it. They must neither turn the
// result into "complete" nor cause a second "error".
TEST_F(BatchFixture, OneErrorOfThreeGivesOneErrorAndNoComplete) {
    auto b = batch();
    std::vector<IResourcePtr> rs;
    for (int i = 0; i < 3; ++i) {
        rs.push_back(manager.createResource("Manual", "e" + std::to_string(i)));
        b->add(rs.back());
    }
    Counter n;
    n.watch(*b);
    b->load();
    loaderOf(rs[1]).finish(false);
    loaderOf(rs[0]).finish(true);
    loaderOf(rs[2]).finish(true);
    EXPECT_EQ(n.error, 1);
    EXPECT_EQ(n.complete, 0);
}

TEST_F(BatchFixture, AnEntryThatFailedBeforeTheStartIsAFailure) {
    factory->endAtOnce = 2;
    auto failed = manager.createResource("Manual", "failed");
    failed->load();
    // Back to 0, so that the next entry stays pending and the error counted below can come only
    // from the entry that had already failed.
    factory->endAtOnce = 0;
    auto other = manager.createResource("Manual", "other");
    auto b = batch();
    b->add(failed);
    b->add(other);
    Counter n;
    n.watch(*b);
    b->load();
    EXPECT_EQ(n.error, 1);
    loaderOf(other).finish(true);
    EXPECT_EQ(n.complete, 0);

    // The same for a file that used up its attempts.
    auto file = files.createFileFromFileInfo(files.createFileInfo("missing.xml"));
    file->load();
    // Draining lets the file use up its attempts before the batch sees it.
    loop.drain();
    auto fb = batch();
    fb->add(file);
    Counter f;
    f.watch(*fb);
    fb->load();
    EXPECT_EQ(f.error, 1);
    EXPECT_EQ(f.complete, 0);
}

// Ten entries start at once and two wait. Finishing entries 0 and 1 must free places for 10 and
// 11, which is why each entry is checked for exactly one start just before it is finished; two
// starts would fail there as well.
TEST_F(BatchFixture, TwelveEntriesThroughTenPlaces) {
    auto b = batch();
    std::vector<IResourcePtr> rs;
    for (int i = 0; i < 12; ++i) {
        rs.push_back(manager.createResource("Manual", "atlas" + std::to_string(i)));
        b->add(rs.back());
    }
    Counter n;
    n.watch(*b);
    b->load();
    int started = 0;
    for (auto& r : rs) started += loaderOf(r).loads;
    EXPECT_EQ(started, 10);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(loaderOf(rs[i]).loads, 1) << i;
        loaderOf(rs[i]).finish(true);
    }
    EXPECT_EQ(n.complete, 1);
}

TEST_F(BatchFixture, SecondCompletionOfAPathIsAProgrammingError) {
    auto r = manager.createResource("Manual", "twice");
    auto other = manager.createResource("Manual", "other");
    auto b = batch();
    b->add(r);
    // The second entry never ends, so the batch is still running and listening when the first one
    // answers again.
    b->add(other);
    b->load();
    loaderOf(r).finish(true);
    try {
        r->load();  // an ended resource answers "complete" again
        FAIL();
    } catch (const std::logic_error& e) {
        // The path is joined to the text without a space. The exception leaves through the load()
        // call that caused the repeated answer, so the caller of that load() is the one who sees
        // it.
        EXPECT_STREQ(e.what(), "Loading bug wasn't fixedtwice");
    }
}

// A file that has answered is read again by a second reader while a batch
// that holds it still runs: the answer goes to that reader only, so the batch
// counts the file once and the reader's load() does not throw.
TEST_F(BatchFixture, ASecondReaderOfACompletedFileInARunningBatchIsAnsweredAlone) {
    auto image = std::make_shared<platform::io::RgbaImage>();
    image->width = image->height = 2;
    // Two by two pixels of four bytes each make 16.
    image->pixels.assign(16, 0xFF);
    loop.net.serve("data/level.xml", "<levels/>");
    loop.net.serveImage("data/mask.png", image);
    // One text file and one image, so both kinds of content take this path.
    for (const char* path : {"data/level.xml", "data/mask.png"}) {
        SCOPED_TRACE(path);
        auto file = files.createFileFromFileInfo(files.createFileInfo(path));
        // This entry holds the batch open: with the file done and this one pending, progress rests
        // at one of two, or 0.5.
        auto slow = manager.createResource("Manual", std::string("slow-") + path);
        auto b = batch();
        b->add(file);
        b->add(slow);
        Counter n, early;
        n.watch(*b);
        early.watch(*file);  // a reader that heard the first answer and stays
        b->load();
        loop.drain();
        ASSERT_TRUE(file->isLoaded());
        EXPECT_DOUBLE_EQ(b->progress(), 0.5);
        EXPECT_EQ(early.complete, 1);

        Counter second;
        second.watch(*file);
        // Both calls are inside the check, so it holds whether the answer comes within load() or
        // on a later turn.
        EXPECT_NO_THROW({
            file->load();
            loop.drain();
        });
        EXPECT_EQ(second.complete, 1) << "the reader that asked hears";
        EXPECT_EQ(early.complete, 1) << "nobody else hears it again";
        EXPECT_DOUBLE_EQ(b->progress(), 0.5) << "counted once";
        EXPECT_EQ(n.complete, 0);

        loaderOf(slow).finish(true);
        EXPECT_EQ(n.complete, 1);
        EXPECT_DOUBLE_EQ(b->progress(), 1);
    }
}

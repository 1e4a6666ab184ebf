/*
 * Tests the loading queue of ResourceManager with loaders that end only when the test tells them
 * to. Creating a resource puts it into the loading queue or, when that is full, into the pending
 * queue; initiateQueueLoading() starts the loading ones, and each end makes room for a pending
 * one. Resource lists sit on top and turn the ends of their members into one "complete" or
 * "error". The last test swaps the manual loaders for real file loading over a fake network.
 */
#include <gtest/gtest.h>

#include "core/assets/AssetsTestSupport.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/resourceManager/LoaderResourceList.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/resourceManager/ResourceString.h"
#include "core/assets/resourceManager/loader/Loader.h"
#include "platform/log/Log.h"

using namespace core::assets::resourceManager;
using assets_test::Counter;
using assets_test::LoopScope;
using assets_test::ManualFactory;
using assets_test::ManualLoader;

namespace {

struct QueueFixture : ::testing::Test {
    LoopScope loop;
    core::assets::fileManager::FileManager files;
    ResourceManager manager{&files};
    std::shared_ptr<ManualFactory> factory = std::make_shared<ManualFactory>();
    void SetUp() override {
        files.initialize();
        manager.initialize();
        manager.registeredFactory("Manual", factory);
        manager.registeredFactory("Other", factory);
    }
    // The casts are unchecked, so this may be used only for resources of "Manual" or "Other",
    // whose loaders come from ManualFactory.
    ManualLoader& loaderOf(const IResourcePtr& r) {
        return *std::static_pointer_cast<ManualLoader>(std::static_pointer_cast<Resource>(r)->loader());
    }
};

}  // namespace

TEST_F(QueueFixture, ElevenRequestsGiveTenLoadingAndOnePendingThatStartsWhenAPlaceFrees) {
    std::vector<IResourcePtr> rs;
    // p0 to p9 fill the ten loading places and p10 has to wait.
    for (int i = 0; i < 11; ++i) rs.push_back(manager.createResource("Manual", "p" + std::to_string(i)));
    EXPECT_EQ(manager.loadingQueue().size(), 10u);
    ASSERT_EQ(manager.pendingQueue().size(), 1u);
    EXPECT_EQ(manager.pendingQueue()[0], rs[10]);
    for (auto& r : rs) EXPECT_EQ(loaderOf(r).loads, 0) << "enqueueing starts nothing";
    manager.initiateQueueLoading();
    EXPECT_EQ(loaderOf(rs[10]).loads, 0);
    // Ending p3 leaves nine loading; p10 moves up and is started within this same call, which
    // brings the queue back to ten.
    loaderOf(rs[3]).finish(true);
    EXPECT_EQ(loaderOf(rs[10]).loads, 1) << "the pending resource starts at once";
    EXPECT_TRUE(manager.pendingQueue().empty());
    EXPECT_EQ(manager.loadingQueue().size(), 10u);
    // A failure frees its place too.
    loaderOf(rs[4]).finish(false);
    // Nothing is pending any more, so the freed place stays empty.
    EXPECT_EQ(manager.loadingQueue().size(), 9u);
}

TEST_F(QueueFixture, SameIdAndPathIsDeduplicatedWhileQueued) {
    auto a = manager.createResource("Manual", "x", {platform::data::Value("first")});
    auto b = manager.createResource("Manual", "x", {platform::data::Value("second")});
    auto c = manager.createResource("Other", "x");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The key is the id together with the path: "Other" gets its own resource although it shares
    // the factory and the path. The second "Manual" request makes no loader, so its extra value is
    // dropped and "first" stays.
    EXPECT_EQ(factory->made.size(), 2u);
    EXPECT_EQ(factory->extras[0][0].str(), "first");
    a->load();
    loaderOf(a).finish(true);
    // Deduplication looks only at queued resources, so the same id and path now give a new one.
    auto d = manager.createResource("Manual", "x");
    EXPECT_NE(d, a) << "an ended resource has left the queue";
    // The other resource of the same path keeps its place.
    EXPECT_NE(std::find(manager.loadingQueue().begin(), manager.loadingQueue().end(), c), manager.loadingQueue().end());
}

TEST_F(QueueFixture, UnregisteredIdGivesNoResource) {
    platform::log::Capture log;
    EXPECT_EQ(manager.createResource("Nobody", "x"), nullptr);
    EXPECT_TRUE(log.contains("type factoryLoader not registered"));
    EXPECT_TRUE(manager.loadingQueue().empty());
    EXPECT_TRUE(manager.pendingQueue().empty());
}

TEST_F(QueueFixture, EndedResourcesAnswerTheirEndAgain) {
    auto ok = manager.createResource("Manual", "ok");
    auto bad = manager.createResource("Manual", "bad");
    Counter nOk, nBad;
    nOk.watch(*ok);
    nBad.watch(*bad);
    manager.initiateQueueLoading();
    loaderOf(ok).finish(true);
    loaderOf(bad).finish(false);
    EXPECT_TRUE(bad->isLoaded()) << "a failed resource counts as ended";
    ok->load();
    bad->load();
    // One event comes from the real end and one from the repeated load(), which replays the result
    // without starting the loader again.
    EXPECT_EQ(nOk.complete, 2);
    EXPECT_EQ(nBad.error, 2);
    EXPECT_EQ(loaderOf(ok).loads, 1);
    EXPECT_THROW(loader::Loader(nullptr, "a", "b").load(), std::logic_error);
}

TEST_F(QueueFixture, InitiateReachesEveryQueuedResourceOnceEvenWhenSomeEndInside) {
    // With 1 each loader ends successfully inside its own load(). Ten resources are loading and
    // two pending, so the queues change while initiateQueueLoading() is still walking them; none
    // may be skipped or started twice.
    factory->endAtOnce = 1;
    std::vector<IResourcePtr> rs;
    for (int i = 0; i < 12; ++i) rs.push_back(manager.createResource("Manual", "q" + std::to_string(i)));
    manager.initiateQueueLoading();
    for (auto& r : rs) {
        EXPECT_EQ(loaderOf(r).loads, 1);
        EXPECT_TRUE(r->isLoaded());
    }
    EXPECT_TRUE(manager.loadingQueue().empty());
}

TEST_F(QueueFixture, ResourceListAnswersOnce) {
    auto list = manager.createResourceList();
    list->addResource("Manual", "a");
    list->addResource("Manual", "b");
    Counter n;
    n.watch(*list);
    list->load();
    manager.initiateQueueLoading();
    EXPECT_FALSE(list->isLoaded());
    loaderOf(list->getResource("a")).finish(true);
    // One of two members has ended, so the list keeps waiting.
    EXPECT_EQ(n.complete, 0);
    loaderOf(list->getResource("b")).finish(true);
    EXPECT_EQ(n.complete, 1);
    EXPECT_TRUE(list->isLoaded());
    list->load();
    EXPECT_EQ(n.complete, 1) << "a second load() does nothing";
    {
        platform::log::Capture log;
        EXPECT_EQ(list->getResource("zzz"), nullptr);
        EXPECT_TRUE(log.contains("this path not founded"));
    }
    // All ended before load(): "complete" inside load().
    auto done = manager.createResourceList();
    factory->endAtOnce = 1;
    done->addResource("Manual", "c");
    manager.initiateQueueLoading();
    // The counter has to watch before load(), because the event is fired inside that call.
    Counter d;
    d.watch(*done);
    done->load();
    EXPECT_EQ(d.complete, 1);
}

TEST_F(QueueFixture, ResourceListErrorForgetsTheList) {
    auto list = manager.createResourceList();
    list->addResource("Manual", "a");
    list->addResource("Manual", "b");
    Counter n;
    n.watch(*list);
    list->load();
    manager.initiateQueueLoading();
    // One failure is enough to end the list with "error", although the other member is still
    // loading.
    loaderOf(manager.loadingQueue()[0]).finish(false);
    EXPECT_EQ(n.error, 1);
    EXPECT_FALSE(list->isLoaded());

    // A resource that failed before the list started is a failure too.
    factory->endAtOnce = 2;
    auto late = manager.createResourceList();
    late->addResource("Manual", "failed-early");
    manager.initiateQueueLoading();
    Counter l;
    l.watch(*late);
    late->load();
    EXPECT_EQ(l.error, 1);
    EXPECT_EQ(l.complete, 0);
}

TEST_F(QueueFixture, StringFileResourceReadsThroughTheFileManager) {
    loop.net.serve("assets/t.txt", "text body");
    auto r = manager.createStringFile("assets/t.txt");
    Counter n;
    n.watch(*r);
    manager.initiateQueueLoading();
    loop.drain();
    EXPECT_EQ(n.complete, 1);
    EXPECT_EQ(std::static_pointer_cast<ResourceString>(r)->content(), "text body");
    EXPECT_EQ(r->resourceId(), "LoaderFactoryString");
    // The content lives in the resource alone, so it has to be read through r and not through the
    // file manager.
    EXPECT_EQ(files.getFile("assets/t.txt"), nullptr) << "string files are not cached";

    auto missing = manager.createBinaryFile("assets/none.bin");
    Counter m;
    m.watch(*missing);
    // A resource can also be started by its own load(), without initiateQueueLoading(). The path
    // was never served, so the read ends in "error".
    missing->load();
    loop.drain();
    EXPECT_EQ(m.error, 1);
}

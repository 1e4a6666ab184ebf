// The preloader over small packages of its own: the two lists and their
// passes, the progress reports, "{r}", skipped entries, the actions, the
// faults it stops on or logs, and the check of what the game reads from the
// file cache.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/AnimationModule.h"
#include "core/app/ApplicationConfigurator.h"
#include "core/app/ApplicationContext.h"
#include "core/app/preloader/ApplicationPreloadManager.h"
#include "core/app/preloader/ApplicationPreloaderView.h"
#include "core/app/preloader/BaseApplicationPreloaderAction.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "platform/io/PackageLoader.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "support/TempDir.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

using core::app::preloader::ApplicationPreloadManager;
using core::app::preloader::BaseApplicationPreloaderAction;
using platform::events::Event;
namespace fs = std::filesystem;

namespace {

// An action that completes inside execute, on call later, or fails.
class ScriptedAction : public BaseApplicationPreloaderAction {
public:
    // With Now and Fail the outcome is raised before execute() returns, so the preloader hears it
    // inside its own call. With Later nothing happens until the test calls finish().
    enum class Mode { Now, Later, Fail };
    ScriptedAction(std::string id, double weight, Mode mode) : BaseApplicationPreloaderAction(std::move(id), weight), _mode(mode) {}
    void execute(core::app::IApplicationContext&) override {
        ++executed;
        if (_mode == Mode::Now) handleExecutionCompleted();
        if (_mode == Mode::Fail) handleExecutionFailed();
    }
    void finish() { handleExecutionCompleted(); }
    // Counts calls, so a test can tell an action that was not started from one that is still
    // waiting.
    int executed = 0;

private:
    Mode _mode;
};

// A resolver offering a given texture set.
class SetResolver : public core::app::ApplicationConfigurator {
public:
    explicit SetResolver(int set) : _set(set) {}
    // The number takes the place of "{r}" in listed paths: set 2 turns "assets/{r}x/font.xml" into
    // "assets/2x/font.xml".
    int getAssetsSubFolderIndexForTextures() const override { return _set; }

private:
    int _set;
};

// Both lists are given relative to the package root. The core list is loaded first and the
// platform list second.
const char* CORE = "assets/config/assets.xml";
const char* PLATFORM = "assetsPlatformSpecific/config/assets.xml";
// A list that is present but names nothing, which is a valid case. Leaving the file out altogether
// is a fault, as the table of faults below shows.
const char* EMPTY_LIST = "<?xml version=\"1.0\"?><assets></assets>";

// Every test follows the same steps: write the lists and files, call start(), then run(), then
// look at the recorded reports, the log and the failure text. The files have to be written before
// run(), because the preloader reads them from the temporary package.
class Preloader : public ::testing::Test {
protected:
    void SetUp() override {
        package = std::make_unique<testsupport::TempDir>("zintaro-preload");
        // The clock, the main loop, the stage size and the package root are process-wide. They
        // point at members of this fixture or describe it, so TearDown() has to reset each of
        // them.
        platform::runtime::setClock(&clock);
        platform::runtime::LoopQueue::setMain(&queue);
        renderer = platform::render::Renderer::createHeadless();
        zintaro::gameplay::board::utils::GameProperties::StageDimensions = {480, 740};
        // The boot images come from the built package.
        for (int set : {1, 2}) {
            // For set 1 this gives "assets/textures/1x/boot". Both sets are provided because tests
            // start the preloader with either one.
            const std::string boot = "assets/textures/" + std::to_string(set) + "x/boot";
            fs::create_directories(package->path() / boot);
            for (const auto& f : fs::directory_iterator(fs::path(ZINTARO_PACKAGE_DIR) / boot))
                fs::create_symlink(f.path(), package->path() / boot / f.path().filename());
        }
        core::assets::fileManager::UrlLoading::setPackageRoot(package->path());
    }
    void TearDown() override {
        // The manager was built on a reference to the context, so it goes first, and the renderer
        // goes after both. The null checks let this run for a test that never called start(), and
        // let the table of faults call it between rows.
        if (manager) manager->destroy();
        manager.reset();
        if (context) context->destroy();
        context.reset();
        renderer.reset();
        zintaro::gameplay::board::utils::GameProperties::StageDimensions = {0, 0};
        core::assets::fileManager::UrlLoading::setPackageRoot({});
        platform::runtime::LoopQueue::setMain(nullptr);
        platform::runtime::setClock(nullptr);
    }

    void write(const std::string& path, const std::string& content) { package->write(path, content); }

    // Starts the media modules and a preloader over the actions.
    void start(ApplicationPreloadManager::Actions actions = {}, int set = 1, std::vector<std::string> required = {}) {
        // The context is given a provider obtained from the resolver, so the resolver must outlive
        // it. It is declared above the context for that reason.
        resolver = std::make_unique<SetResolver>(set);
        context = std::make_unique<core::app::ApplicationContext>();
        context->setRealizationProvider(resolver->getRealizationProvider());
        // Modules are added before initialize(), which starts them.
        context->addModule(std::make_shared<core::assets::AssetsModule>());
        context->addModule(std::make_shared<core::animation::AnimationModule>());
        context->initialize(params);
        // The params are empty, so no base URL reaches the assets module and the root has to be
        // set here, before the preloader asks for a file.
        context->getRealization<core::assets::fileManager::IFileManager>()->setRootPath(package->path().string() + "/");
        manager = std::make_shared<ApplicationPreloadManager>(*context, std::move(actions));
        // The required paths and both listeners are in place before initialize(), so the first
        // report cannot be missed.
        manager->requireListed(required);
        manager->addEventListener(Event::PROGRESS, [this](Event& e) { progress.push_back(e.data()["loaded"].asNumber()); });
        manager->addEventListener(Event::COMPLETE, [this](Event&) { ++completed; });
        manager->initialize();
    }
    // Turns of 16 ms until the preloader completed or failed (bounded).
    void run(int maxTurns = 500) {
        // Ends early on completion or on a failure. An action in Later mode causes neither, so the
        // loop then uses up all its turns: 500 x 16 ms is 8 s of manual time, which costs no real
        // waiting.
        for (int i = 0; i < maxTurns && !completed && manager->failure().empty(); ++i) {
            clock.advance(16);
            queue.runTurn();
        }
    }
    const platform::log::Entry* errorWith(const std::string& text) const {
        // The level is compared as well as the text, so the same words logged at a lower level do
        // not count. The result is null when nothing matches.
        for (const auto& e : log.entries())
            if (e.level == platform::log::Level::Error && e.text.find(text) != std::string::npos) return &e;
        return nullptr;
    }

    // Declared first, so it records from before the package is built until after the other members
    // are gone.
    platform::log::Capture log;
    std::unique_ptr<testsupport::TempDir> package;
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue{&clock};
    std::unique_ptr<platform::render::Renderer> renderer;
    platform::data::Dict params;
    std::unique_ptr<SetResolver> resolver;
    std::unique_ptr<core::app::ApplicationContext> context;
    std::shared_ptr<ApplicationPreloadManager> manager;
    std::vector<double> progress;
    int completed = 0;
};

}  // namespace

TEST_F(Preloader, ProgressGoesFromZeroThroughThePassToTheActionsAndEndsAtOneTwice) {
    write(CORE, R"(<assets>
        <asset type="file" path="assets/data/big.bin"/>
        <asset type="file" path="assets/data/a.txt"/>
        <asset type="font" config="assets/data/font.xml"/>
        <asset type="file" path="assets/data/c.txt"/>
    </assets>)");
    write(PLATFORM, EMPTY_LIST);
    // Three chunks keep the first entry busy for a while, so the pass can be seen part-way.
    write("assets/data/big.bin", std::string(3 * platform::io::PackageLoader::CHUNK_BYTES, 'x'));  // read over several turns
    write("assets/data/a.txt", "a");
    write("assets/data/font.xml", "<font/>");
    write("assets/data/c.txt", "c");
    auto sound = std::make_shared<ScriptedAction>("sound", 0.05, ScriptedAction::Mode::Later);
    auto page = std::make_shared<ScriptedAction>("page", 0.05, ScriptedAction::Mode::Now);
    start({sound, page});
    // The sum of the two weights, 0.05 + 0.05. It leaves 0.9 of the bar for the two loading
    // passes.
    EXPECT_NEAR(manager->summaryActionsLoadingWeight(), 0.1, 1e-12);
    run();
    // The first action is waiting for finish(), so run() has used all its turns without
    // completion.
    ASSERT_EQ(sound->executed, 1);
    EXPECT_EQ(page->executed, 0) << "one action at a time";
    // This one call ends everything: it completes the first action, which starts the second, which
    // completes inside execute(), which finishes the preloader. No further turn is needed for the
    // checks that follow.
    sound->finish();
    EXPECT_EQ(page->executed, 1);
    EXPECT_EQ(completed, 1);

    ASSERT_GE(progress.size(), 6u);
    EXPECT_EQ(progress.front(), 0);
    // The last four reports are the start of the actions at 1 - 0.1 = 0.9, one step of 0.05 per
    // action, and the closing 1 sent by the finish.
    const std::vector<double> tail(progress.end() - 4, progress.end());
    EXPECT_NEAR(tail[0], 0.9, 1e-12);
    EXPECT_NEAR(tail[1], 0.95, 1e-12);
    EXPECT_NEAR(tail[2], 1, 1e-12);
    EXPECT_EQ(tail[3], 1);
    // While the pass loads: b x 0.45 with b the loaded share of four entries.
    bool partWay = false;
    // Starts at 1 to compare with the report before, and stops ahead of the four reports checked
    // above.
    for (size_t i = 1; i + 4 < progress.size(); ++i) {
        // The two passes share 0.9 equally, hence 0.45 each. One loaded entry of four gives a
        // report of 0.1125, so b is 0.25.
        const double b = progress[i] / 0.45;
        // Entries count as whole units however large they are, so b x 4 has to be a whole number.
        // Reading part of the big file does not move the bar.
        EXPECT_NEAR(b * 4, std::round(b * 4), 1e-9) << progress[i];
        EXPECT_LE(progress[i - 1], progress[i] + 1e-12);
        partWay = partWay || (b > 0 && b < 1);
    }
    EXPECT_TRUE(partWay) << "the bar showed the pass part-way";
    EXPECT_TRUE(log.contains("total initialization time "));
    EXPECT_TRUE(log.contains("ApplicationPreloadManager :: onCompleteAssetBatchLoad"));
}

TEST_F(Preloader, OnlyTheFirstRIsReplacedAndOddEntriesAddNothing) {
    // Two entries are loaded. The comment, the loose text, the unknown type and the entry without
    // a type are passed over, while the element called "entry" still counts, because its type
    // decides and not its tag.
    write(CORE, R"(<?xml version="1.0"?>
        <assets>
            <!-- a comment -->
            some text
            <asset type="file" path="assets/{r}x/twice-{r}.txt"/>
            <asset type="movie" path="assets/never.swf"/>
            <asset path="assets/untyped.txt"/>
            <entry type="font" config="assets/{r}x/font.xml"/>
        </assets>)");
    write(PLATFORM, EMPTY_LIST);
    // The file name on disk really contains "{r}": with set 2 the folder part is replaced and the
    // second mark stays as it is.
    write("assets/2x/twice-{r}.txt", "ok");
    write("assets/2x/font.xml", "<font/>");
    start({}, 2);
    run();
    EXPECT_EQ(completed, 1) << manager->failure();
    // The exact set is compared, so a skipped entry that slipped into the listing would show up
    // here. A font is listed under its config path.
    EXPECT_EQ(manager->listedPaths(), (std::set<std::string>{"assets/2x/twice-{r}.txt", "assets/2x/font.xml"}));
    auto* files = context->getRealization<core::assets::fileManager::IFileManager>();
    ASSERT_TRUE(files->getFile("assets/2x/twice-{r}.txt"));
    EXPECT_EQ(files->getFile("assets/2x/twice-{r}.txt")->content(), "ok");
    // Neither file was written to the package, so trying to load one would also have stopped
    // start-up.
    EXPECT_FALSE(files->getFile("assets/never.swf"));
    EXPECT_FALSE(files->getFile("assets/untyped.txt"));
}

TEST_F(Preloader, AnEmptyPlatformListGoesStraightToTheActions) {
    write(CORE, R"(<assets><asset type="file" path="assets/a.txt"/></assets>)");
    write("assets/a.txt", "a");
    write(PLATFORM, EMPTY_LIST);
    auto action = std::make_shared<ScriptedAction>("a", 0.05, ScriptedAction::Mode::Later);
    start({action});
    // Zero means "not seen yet". Afterwards it holds the number of reports up to and including the
    // first one made after the core pass was logged.
    size_t atPassEnd = 0;
    manager->addEventListener(Event::PROGRESS, [&](Event&) {
        // The fixture's own listener was added earlier, in start(), so the current value is
        // already in the list and sits at index atPassEnd - 1.
        if (!atPassEnd && log.contains("onCompleteAssetBatchLoad")) atPassEnd = progress.size();
    });
    run();
    ASSERT_EQ(action->executed, 1);
    ASSERT_GT(atPassEnd, 0u);
    // After the core pass the next report is 1 - W: the platform pass never shows.
    EXPECT_NEAR(progress[atPassEnd - 1], 0.95, 1e-12);
    // The platform pass still ends in the normal way and is logged, although it had nothing to
    // load.
    EXPECT_TRUE(log.contains("ApplicationPreloadManager :: onCompletePlatformSpecificAssetBatchLoad"));
}

TEST_F(Preloader, WithoutActionsTheBarGoesToOneAndTheFinishReportsOneAgain) {
    write(CORE, EMPTY_LIST);
    write(PLATFORM, EMPTY_LIST);
    start();
    run();
    EXPECT_EQ(completed, 1);
    ASSERT_GE(progress.size(), 3u);
    // With no actions the weight is 0, so the bar goes to 1 - 0 = 1 once loading is over. The
    // finish then sends its own 1.
    EXPECT_EQ(progress[progress.size() - 2], 1);
    EXPECT_EQ(progress.back(), 1);
}

TEST_F(Preloader, AFailingActionIsLoggedAndCountedAndTheNextOneRuns) {
    write(CORE, EMPTY_LIST);
    write(PLATFORM, EMPTY_LIST);
    auto failing = std::make_shared<ScriptedAction>("broken", 0.05, ScriptedAction::Mode::Fail);
    auto next = std::make_shared<ScriptedAction>("next", 0.05, ScriptedAction::Mode::Now);
    // The null entry is ignored and adds no weight, so the actions still start at 1 - 0.1 = 0.9.
    start({failing, next, nullptr});
    run();
    EXPECT_EQ(next->executed, 1);
    EXPECT_EQ(completed, 1);
    // The id follows the message directly, with no space between them.
    EXPECT_TRUE(errorWith("-- preloader action failedbroken"));
    const std::vector<double> tail(progress.end() - 4, progress.end());
    // The failed action moves the bar by its weight just as a completed one would: 0.9, then 0.95,
    // then 1.
    EXPECT_NEAR(tail[0], 0.9, 1e-12);
    EXPECT_NEAR(tail[1], 0.95, 1e-12);
    EXPECT_NEAR(tail[2], 1, 1e-12);
}

TEST_F(Preloader, ActionWeightsAboveOneAreCappedForTheBarButAddUp) {
    write(CORE, R"(<assets><asset type="file" path="assets/a.txt"/></assets>)");
    write("assets/a.txt", "a");
    write(PLATFORM, EMPTY_LIST);
    // The weights sum to 1.3, more than the whole bar.
    start({std::make_shared<ScriptedAction>("a", 0.7, ScriptedAction::Mode::Now),
           std::make_shared<ScriptedAction>("b", 0.6, ScriptedAction::Mode::Now)});
    run();
    // The reported sum is capped at 1, so the actions start at 1 - 1 = 0.
    EXPECT_EQ(manager->summaryActionsLoadingWeight(), 1);
    const std::vector<double> tail(progress.end() - 4, progress.end());
    // The steps themselves are not capped: 0 + 0.7 = 0.7 and 0.7 + 0.6 = 1.3. The finish then
    // brings the bar back to 1.
    EXPECT_NEAR(tail[0], 0, 1e-12);
    EXPECT_NEAR(tail[1], 0.7, 1e-12);
    EXPECT_NEAR(tail[2], 1.3, 1e-12);
    EXPECT_EQ(tail[3], 1);
    // The first report and the last four are left out.
    for (size_t i = 1; i + 4 < progress.size(); ++i) EXPECT_LT(progress[i], 0) << "the pass reports start below 0";
}

TEST_F(Preloader, FaultsStopWithAnErrorNamingTheFileOnTheBootScreen) {
    // An unset list means that the file is not written at all, unlike a list without entries. The
    // last field is the text that the failure, the log and the boot screen must all contain.
    struct Row {
        const char* what;
        std::optional<std::string> coreList, platformList;
        std::string named;
    };
    const Row rows[] = {
        {"no core list", std::nullopt, EMPTY_LIST, "assets/config/assets.xml"},
        {"core list not XML", "<assets><asset type=\"file\"", EMPTY_LIST, "assets/config/assets.xml is not XML"},
        {"a listed file missing", R"(<assets><asset type="file" path="assets/missing.txt"/></assets>)", EMPTY_LIST,
         "assets/missing.txt"},
        {"a repeated path", R"(<assets><asset type="file" path="assets/a.txt"/><asset type="font" config="assets/a.txt"/></assets>)",
         EMPTY_LIST, "names assets/a.txt more than once"},
        {"no platform list", EMPTY_LIST, std::nullopt, "assetsPlatformSpecific/config/assets.xml"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The framework has already set the fixture up, so it is taken down and set up again to
        // give each row a fresh package and preloader. The log, the reports and the completion
        // count survive that and are cleared by hand.
        TearDown();
        SetUp();
        log.clear();
        progress.clear();
        completed = 0;
        if (r.coreList) write(CORE, *r.coreList);
        if (r.platformList) write(PLATFORM, *r.platformList);
        // Written for every row so that the repeated path is a fault of the list alone and not of
        // a missing file.
        write("assets/a.txt", "a");
        // This action would complete at once if it were reached, so a completion count of 0 shows
        // that start-up stopped before finishing.
        start({std::make_shared<ScriptedAction>("a", 0.05, ScriptedAction::Mode::Now)});
        run();
        EXPECT_EQ(completed, 0) << "start-up does not go on";
        EXPECT_NE(manager->failure().find(r.named), std::string::npos) << manager->failure();
        EXPECT_TRUE(errorWith(r.named));
        EXPECT_NE(manager->getView()->errorText().find(r.named), std::string::npos);
        // Nothing keeps ticking behind the failure.
        const size_t reports = progress.size();
        // Ten more turns must bring no new report.
        for (int i = 0; i < 10; ++i) {
            clock.advance(16);
            queue.runTurn();
        }
        EXPECT_EQ(progress.size(), reports);
    }
}

TEST_F(Preloader, AFailedPlatformPassIsLoggedAndStartUpGoesOn) {
    write(CORE, EMPTY_LIST);
    // The list itself is there and readable, but the file it names is not. A missing platform list
    // stops start-up, whereas a missing file in that list does not.
    write(PLATFORM, R"(<assets><asset type="file" path="assetsPlatformSpecific/gone.txt"/></assets>)");
    start();
    run();
    EXPECT_EQ(completed, 1);
    // An empty failure text keeps run() going, so the turns continue until completion.
    EXPECT_TRUE(manager->failure().empty());
    EXPECT_TRUE(errorWith("assetsPlatformSpecific/gone.txt"));
    EXPECT_TRUE(log.contains("ApplicationPreloadManager :: onErrorPlatformSpecificAssetBatchLoad"));
}

TEST_F(Preloader, FilesReadFromTheCacheMustBeListed) {
    write(CORE, R"(<assets><asset type="file" path="assets/config/sounds.xml"/></assets>)");
    write("assets/config/sounds.xml", "<sounds/>");
    write(PLATFORM, EMPTY_LIST);
    // The mark in a required path is replaced just as in a list, so with set 2 the second path is
    // looked up under "fonts/2x". The first is listed and passes, the second is not.
    start({}, 2, {"assets/config/sounds.xml", "assets/config/fonts/{r}x/berlin-sans-demi.xml"});
    run();
    EXPECT_EQ(completed, 1) << "a consistency fault, logged; start-up goes on";
    // The words "is read" tie the check to the consistency message, so another error naming the
    // same file would not trip it.
    EXPECT_FALSE(errorWith("assets/config/sounds.xml is read"));
    EXPECT_TRUE(errorWith("assets/config/fonts/2x/berlin-sans-demi.xml is read from the file cache but no asset list names it"));
    // The boot screen shows this fault as well, even though start-up completes.
    EXPECT_NE(manager->getView()->errorText().find("berlin-sans-demi.xml"), std::string::npos);
}

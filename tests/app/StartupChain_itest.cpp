// The start-up chain of the running app, in process on the built package:
// from the root object on the stage to the running game, with the boot screen
// above the scene, its hold and fade, the view's size rule, and the refusals
// of a second or an empty start.
#include <gtest/gtest.h>

#include <functional>

#include "app/AndroidApplicationConfigurator.h"
#include "app/AndroidApplicationStarter.h"
#include "core/app/Application.h"
#include "core/app/ApplicationView.h"
#include "core/app/IApplicationContext.h"
#include "core/app/IApplicationView.h"
#include "core/app/preloader/ApplicationPreloaderView.h"
#include "core/app/preloader/IApplicationPreloadManager.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/game/IGame.h"
#include "platform/display/GpuScene.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/texture/ConcreteTexture.h"
#include "support/BootRig.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

using core::app::Application;
using testsupport::BootRig;
using zintaro::gameplay::board::utils::GameProperties;

namespace {
// Gives the first entry that contains the text, searching from the start on each call, so a line
// logged twice counts at its earlier place. Without a match the result is npos.
size_t indexOf(const platform::log::Capture& log, const std::string& text) {
    for (size_t i = 0; i < log.entries().size(); ++i)
        if (log.entries()[i].text.find(text) != std::string::npos) return i;
    return std::string::npos;
}
}  // namespace

TEST(StartupChain, FromTheRootToTheRunningGameInTheOrderOfTheSteps) {
    // The capture is made before the rig so that the earliest start-up lines are in it.
    platform::log::Capture log;
    BootRig rig;
    rig.start();
    Application& app = rig.application();
    EXPECT_EQ(app.state(), Application::State::Initialised) << "the scene's context comes on a later turn";
    ASSERT_TRUE(rig.boot());
    EXPECT_FALSE(app.startupFailed()) << (app.startupErrors().empty() ? "" : app.startupErrors().front());
    EXPECT_EQ(app.state(), Application::State::Running);
    EXPECT_EQ(Application::view(), rig.starter().view());
    EXPECT_NE(Application::context(), nullptr);
    const std::vector<std::string> inOrder = {
        "Module=[object AssetsModule]",
        "Start initialization of AssetsModule module",
        "Start initialization of PanelManagerModule module",
        "All modules already initialized",
        "ApplicationPreloadManager :: onCompleteLoadAssetsConfig",
        "folder=assets/config/assets.xml",
        "ApplicationPreloadManager :: onCompleteAssetBatchLoad",
        "ApplicationPreloadManager :: onCompletePlatformSpecificAssetBatchLoad",
        "--- Preloader action execution. Sound Manager initialization started",
        "--- Preloader action execution. Sound Manager initialization completed",
        "total initialization time ",
        "--- Game instance creation started ---",
        "--- Game instance creation finished ---",
        "--- Game is starting now ---",
    };
    // Each line's first place may not come before that of the line above it. Places 4, 9, 9 pass,
    // since one entry may hold two of the texts; 4, 9, 7 fail at the third.
    size_t last = 0;
    for (const std::string& line : inOrder) {
        const size_t at = indexOf(log, line);
        // This has to stop the test before the comparison: npos is the largest size_t and would
        // pass as a later place.
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_GE(at, last) << line;
        last = at;
    }
    // The file manager's root is the app's own folder.
    auto* files = Application::context()->getRealization<core::assets::fileManager::IFileManager>();
    // The root ends in a slash, and files are then asked for by paths relative to it, as on the
    // next line.
    EXPECT_EQ(files->rootPath(), std::string(ZINTARO_PACKAGE_DIR) + "/");
    EXPECT_TRUE(files->getFile("assets/config/levels.xml"));
}

// All times are read from the rig's clock and counted from the moment boot() returned. The samples
// keep clear of the edges: 50 ms before the hold ends at 5000, halfway through the fade at 6500,
// and 100 ms after its end at 8000.
TEST(StartupChain, BootScreenStaysOpaqueFiveSecondsThenFadesOverThreeAndGoes) {
    BootRig rig;
    rig.start();
    ASSERT_TRUE(rig.boot());
    auto bootScreen = rig.application().preloader()->getView();
    ASSERT_TRUE(bootScreen);
    EXPECT_EQ(bootScreen->parent(), &rig.stage().displayList()) << "on the native layer, above the scene";
    EXPECT_EQ(bootScreen->alpha(), 1);
    // The boot images' textures, made for the boot screen alone.
    std::vector<std::shared_ptr<platform::texture::Texture>> pictures;
    // A std::function because the lambda calls itself by name, which one declared with auto cannot
    // do. It walks the whole tree below the boot screen, depth first.
    std::function<void(platform::scene::DisplayObject&)> collect = [&](platform::scene::DisplayObject& o) {
        if (auto* image = dynamic_cast<platform::scene::Image*>(&o)) pictures.push_back(image->texture());
        if (auto* c = dynamic_cast<platform::scene::DisplayObjectContainer*>(&o))
            for (const auto& child : c->children()) collect(*child);
    };
    collect(*bootScreen);
    ASSERT_GE(pictures.size(), 3u) << "the background and the bar's two images";
    const int64_t created = rig.clock().nowMs();
    rig.runUntil([&] { return rig.clock().nowMs() >= created + 4950; });
    EXPECT_EQ(bootScreen->alpha(), 1) << "the first screen lives beneath it";
    rig.runUntil([&] { return rig.clock().nowMs() >= created + 6500; });
    EXPECT_GT(bootScreen->alpha(), 0);
    EXPECT_LT(bootScreen->alpha(), 1);
    rig.runUntil([&] { return rig.clock().nowMs() >= created + 8100; });
    EXPECT_EQ(bootScreen->parent(), nullptr) << "removed after the fade";
    EXPECT_EQ(rig.stage().displayList().numChildren(), 1) << "only the root object is left";
    for (const auto& picture : pictures) EXPECT_TRUE(picture->root()->isDisposed()) << "its textures went with it";
}

TEST(StartupChain, SceneRootExistsWhileCompleteHandlersRunAndRenderingStartsAfter) {
    BootRig rig;
    rig.start();
    core::app::IApplicationView* view = rig.starter().view();
    ASSERT_NE(view, nullptr);
    // Both flags start at the value that fails, so a handler that is not called fails the test as
    // well.
    bool rootSeen = false, startedInHandler = true;
    // The listener must be added before the first frame: the scene does not exist yet after
    // start(), and the single frame below creates it and sends the event.
    view->addEventListener("complete", [&](platform::events::Event&) {
        rootSeen = Application::view()->sceneView() != nullptr;
        startedInHandler = view->scene()->isStarted();
    });
    EXPECT_FALSE(view->sceneCreated());
    rig.frame();
    EXPECT_TRUE(rootSeen);
    EXPECT_FALSE(startedInHandler);
    // Rendering has started by the end of the same frame, once the handlers are done.
    EXPECT_TRUE(view->scene()->isStarted());
    EXPECT_EQ(view->scene()->profile(), "baselineExtended");
}

TEST(StartupChain, TheViewFollowsTheStageSizeAndNeverGoesBelowOneByOne) {
    {
        // The block ends this rig before the next one starts, since the application's view and
        // StageDimensions are static and a second start is refused while the first is up. A stage
        // of 0 x 0 is raised to 1 on each side.
        BootRig tiny(ZINTARO_PACKAGE_DIR, 0, 0);
        tiny.start();
        tiny.frame();
        EXPECT_EQ(tiny.starter().view()->stageWidth(), 1);
        EXPECT_EQ(tiny.starter().view()->stageHeight(), 1);
        EXPECT_EQ(GameProperties::StageDimensions, (zintaro::gameplay::board::utils::Dimensions{1, 1}));
    }
    BootRig rig(ZINTARO_PACKAGE_DIR, 480, 740);
    rig.start();
    rig.frame();
    EXPECT_EQ(GameProperties::StageDimensions, (zintaro::gameplay::board::utils::Dimensions{480, 740}));
    EXPECT_EQ(zintaro::game::settings::AssetsList::resolutionIndex, 1);
    // No frame runs between the resize and the checks, so the new size and texture set must be in
    // place when onResize returns.
    rig.stage().onResize(1080, 1920);
    EXPECT_EQ(GameProperties::StageDimensions, (zintaro::gameplay::board::utils::Dimensions{1080, 1920}));
    EXPECT_EQ(rig.starter().view()->scene()->stage()->stageWidth(), 1080);
    EXPECT_EQ(rig.starter().view()->scene()->stage()->viewPortHeight(), 1920);
    EXPECT_EQ(zintaro::game::settings::AssetsList::resolutionIndex, 2);
    EXPECT_EQ(rig.starter().configurator().getAssetsSubFolderIndexForTextures(), 2);
}

TEST(StartupChain, ASecondOrAnEmptyStartIsRefusedAndTheFirstGoesOn) {
    platform::log::Capture log;
    BootRig rig;
    rig.start();
    // The rig has to start first: the refusal of the second application depends on one being
    // initialised already. The empty one logs its own message even so.
    Application empty;
    empty.initialize(nullptr, nullptr);
    EXPECT_TRUE(log.contains("Application was initialized with empty params"));
    Application second;
    second.initialize(rig.starter().view(), &rig.starter().configurator());
    EXPECT_TRUE(log.contains("Application was initialized again. Application can be initialized only once."));
    // A refused application stays in its first state, and the boot below shows that the attempt
    // did not disturb the running one.
    EXPECT_EQ(second.state(), Application::State::Created);
    ASSERT_TRUE(rig.boot());
}

// The two errors differ in time: the locale error comes before the boot screen exists and must be
// kept until it can be shown, while the image error comes during preloading.
TEST(StartupChain, ErrorsBeforeAndDuringPreloadingAreShownOnTheBootScreenOnceItIsUp) {
    // A second locale's table is missing (logged while the modules start, the
    // module still gets ready) and a listed image is missing (the core pass fails).
    testsupport::OverlayPackage package({{"assets/data/locale/de-DE/strings.xml", std::nullopt},
                                         {"assets/textures/1x/powerups/powerup-bar-red.png", std::nullopt}});
    BootRig rig(package.path());
    rig.start();
    // The preloader is tested first because the predicate already runs on turns when there is
    // none. It waits for the image's name, the later of the two errors, and gives up at the limit.
    rig.runUntil([&] { return rig.application().preloader() && !rig.application().preloader()->getView()->errorText().empty() &&
                              rig.application().preloader()->getView()->errorText().find("powerup-bar-red") != std::string::npos; },
                 600);
    ASSERT_TRUE(rig.application().preloader());
    const std::string shown = rig.application().preloader()->getView()->errorText();
    EXPECT_NE(shown.find("de-DE/strings.xml"), std::string::npos) << shown;
    EXPECT_NE(shown.find("assets/textures/1x/powerups/powerup-bar-red.png"), std::string::npos) << shown;
    EXPECT_TRUE(rig.application().startupFailed());
    // The predicate is never true, so this runs to its limit and gives the chain time to go on if
    // it were going to.
    rig.runUntil([] { return false; }, 100);
    EXPECT_EQ(rig.application().game(), nullptr) << "start-up does not go on past a failed core pass";
}

// The counterpart of the test above: the same missing table, but no missing image. The error is
// recorded in startupErrors(), yet that alone neither marks the start as failed nor puts text on
// the boot screen.
TEST(StartupChain, AnErrorTheChainGoesOnPastIsNoStartUpFailure) {
    // A second locale's table is missing: logged, and the module still gets ready.
    testsupport::OverlayPackage package({{"assets/data/locale/de-DE/strings.xml", std::nullopt}});
    BootRig rig(package.path());
    rig.start();
    ASSERT_TRUE(rig.boot());
    Application& app = rig.application();
    EXPECT_EQ(app.state(), Application::State::Running);
    ASSERT_FALSE(app.startupErrors().empty());
    EXPECT_NE(app.startupErrors().front().find("de-DE/strings.xml"), std::string::npos) << app.startupErrors().front();
    EXPECT_FALSE(app.startupFailed()) << app.startupFailure();
    EXPECT_EQ(app.preloader()->getView()->errorText(), "") << "the boot screen shows no error";
}

TEST(StartupChain, SecretsAndLaunchParametersStayOutOfTheLog) {
    platform::log::Capture log;
    platform::runtime::LaunchParameters parameters;
    parameters.set("TelemetricsSessionKey", "session-0xfeedface");
    parameters.set("params", "authToken=tok-7f3a9c,level=4");
    BootRig rig(ZINTARO_PACKAGE_DIR, 480, 740, parameters);
    // Set before start(), so the values are there for the whole of start-up.
    rig.settings().set("webService.saldorKey", "quanta-ledger-sample-holly");
    rig.settings().set("webService.userAuthToken", "31415926.2718281828.Qw3Er5Ty7Ui9");
    rig.settings().set("billingPublicKey", "MIIBIjANBgkqhkiG9w0BAQ");
    rig.settings().set("encryptionKey", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    rig.start();
    // The boot has to succeed, or a start that broke off early would leave a short log and pass
    // the check for nothing.
    ASSERT_TRUE(rig.boot());
    // Four of the six are only the beginning of their value, so a value logged in shortened form
    // is caught too.
    for (const char* secret : {"session-0xfeedface", "tok-7f3a9c", "quanta-ledger", "31415926", "MIIBIjAN", "AAECAwQF"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

// The desktop ad overlay on a real GL context (the SDL offscreen driver on
// Mesa without a display): both kinds of ad mid-countdown, and the close
// control pressed with a touch. The pictures go to the build's screenshot
// folder, and to docs/art with ZINTARO_WRITE_ART=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ads/AdMediatorEvent.h"
#include "ads/HeyzapAdMediator.h"
#include "core/ads/heyzap/AdsProviderHeyzapMobileImpl.h"
#include "core/eventbus/EventBusProxy.h"
#include "platform/native/AdMediation.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "support/RecordingAnalyticManager.h"
#include "support/StandinRig.h"

using ads::AdMediatorEvent;
using platform::scene::TouchPhase;

namespace {

constexpr int W = 480, H = 740;

struct OverlayRig {
    std::unique_ptr<platform::runtime::GLWindow> window;
    std::unique_ptr<platform::render::Renderer> renderer;
    testsupport::StandinRig rig{false};
    platform::scene::Stage stage{float(W), float(H), 0x3A6B35};
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    testsupport::RecordingAnalyticManager analytics;
    std::unique_ptr<core::ads::heyzap::AdsProviderHeyzapMobileImpl> provider;
    std::unique_ptr<ads::HeyzapAdMediator> mediator;
    std::vector<std::string> heard;
    std::string error;

    OverlayRig() {
        platform::runtime::GLWindow::Config config;
        config.width = W;
        config.height = H;
        config.hidden = true;
        config.resizable = false;
        config.vsync = false;
        window = platform::runtime::GLWindow::open(config, &error);
        if (!window) return;
        renderer = platform::render::Renderer::createGL();
        stage.setViewPort(W, H);
        // Something of the game under the ad.
        auto board = std::make_shared<platform::scene::Quad>(400, 400, 0xE0C060);
        board->setPosition(40, 200);
        stage.addChild(board);
        auto title = std::make_shared<platform::scene::TextField>(W, 80, "Level 12");
        title->setFontSize(40);
        title->setColor(0xFFFFFF);
        title->setPosition(0, 80);
        stage.addChild(title);
        rig.hub().ads().setStageProvider([this] { return &stage; });
        provider = std::make_unique<core::ads::heyzap::AdsProviderHeyzapMobileImpl>("app");
        mediator = std::make_unique<ads::HeyzapAdMediator>(&bus, &analytics, provider.get());
        for (auto t : {AdMediatorEvent::EVENT_REWARD_CONFIRM, AdMediatorEvent::EVENT_AD_STARTED, AdMediatorEvent::EVENT_AD_CLICKED,
                       AdMediatorEvent::EVENT_AD_FAILED, AdMediatorEvent::EVENT_AD_STOPPED})
            bus.addEventListener(t, [this](platform::events::Event& e) { heard.push_back(e.type()); });
        // Both placements are asked for once, so the service has one of each ready.
        mediator->checkInterstitialAdAvailability();
        mediator->checkOptInAdAvailability();
        rig.advance(1100);
        rig.clock().advance(ads::HeyzapAdMediator::AD_GAP_MS + 1);
    }
    ~OverlayRig() {
        mediator.reset();
        provider.reset();
    }
    void shoot(const std::string& name) {
        renderer->renderStage(stage);
        const std::string build = std::string(ZINTARO_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(build);
        std::string err;
        ASSERT_TRUE(renderer->saveScreenshot(build + "/" + name, &err)) << err;
        if (const char* art = std::getenv("ZINTARO_WRITE_ART"); art && std::string(art) == "1")
            ASSERT_TRUE(renderer->saveScreenshot(std::string(ZINTARO_TESTS_DIR) + "/../docs/art/" + name, &err)) << err;
    }
    // A tap at the centre of the named object of the overlay.
    void tap(const char* name) {
        auto* target = rig.hub().ads().overlay()->getChildByName(name);
        ASSERT_NE(target, nullptr) << name;
        const auto b = target->getBounds(&stage);
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        stage.handleTouch(TouchPhase::Began, x, y);
        stage.handleTouch(TouchPhase::Ended, x, y);
        rig.settle();
    }
};

}  // namespace

TEST(AdOverlay, BothKindsMidCountdownAndARewardedAdClosedEarlyGivesNoReward) {
    OverlayRig r;
    ASSERT_NE(r.window, nullptr) << r.error;

    // An interstitial, two seconds in; a tap on the ad is a click.
    ASSERT_TRUE(r.mediator->showAd("InterstitialAd"));
    r.rig.advance(2000);
    ASSERT_NE(r.rig.hub().ads().overlay(), nullptr);
    EXPECT_GT(r.rig.hub().ads().secondsLeft(), 0);
    EXPECT_LT(r.rig.hub().ads().secondsLeft(), 5);
    r.shoot("ad-overlay-interstitial.png");
    r.tap("adBody");
    r.tap("adClose");
    EXPECT_EQ(r.rig.hub().ads().overlay(), nullptr);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"AdMediatorEvent.AdStarted", "AdMediatorEvent.AdClicked",
                                                 "AdMediatorEvent.AdStopped"}));

    // A rewarded ad, six seconds in, then closed: stopped without a reward.
    r.heard.clear();
    r.rig.clock().advance(ads::HeyzapAdMediator::AD_GAP_MS + 1);
    ASSERT_TRUE(r.mediator->showAd("OptInAd"));
    r.rig.advance(6000);
    EXPECT_GT(r.rig.hub().ads().secondsLeft(), 5);
    EXPECT_LT(r.rig.hub().ads().secondsLeft(), 15);
    r.shoot("ad-overlay-rewarded.png");
    r.tap("adClose");
    r.rig.advance(10000);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"AdMediatorEvent.AdStarted", "AdMediatorEvent.AdStopped"}));
    EXPECT_EQ(r.stage.numChildren(), 2) << "the overlay is gone, the game is left as it was";
}

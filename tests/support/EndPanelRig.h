#pragma once
// The end-of-level boxes' rig: a level on the real board model with its HUD
// (HudRig: one texture set's media, fonts, en-US strings, recording sounds,
// the scripted cosmetic stream), the package's end-of-level layouts in the
// file cache with the GUI builder, the global game data on the level's bus,
// a real panel manager whose popups are noting stand-ins, an ad mediator whose
// answers the test sets, and a coin shop that answers the extra-moves attempt
// as the game's store manager does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/IAdMediator.h"
#include "core/panels/Panel.h"
#include "core/panels/panelManager/PanelManager.h"
#include "platform/data/Value.h"
#include "platform/scene/Sprite.h"
#include "support/HudRig.h"
#include "support/LayoutBuilder.h"

namespace zintaro::game::settings {
class PlayerData;
}
namespace zintaro::gameplay::board::goals {
class Goal;
}

namespace testsupport {

// Notes its openings by name; shows nothing.
class NotedPopup : public core::panels::Panel {
public:
    using Panel::Panel;
    static std::vector<std::string>& openings();

protected:
    void open() override;
};

// Ads ready or not, as the test says; shows nothing.
class ScriptedAdMediator : public core::ads::IAdMediator {
public:
    bool checkOptInAdAvailability() override { return optInReady; }
    bool checkInterstitialAdAvailability() override { return interstitialReady; }
    bool showAd(const std::string& placement) override {
        shown.push_back(placement);
        return placement == "InterstitialAd" ? interstitialReady : optInReady;
    }
    bool optInReady = false;
    bool interstitialReady = false;
    std::vector<std::string> shown;
};

// The coin shop's extra-moves purchase: with fewer than 99 coins it opens
// "GetCoinsPopup" and answers "EXTRA_MOVES_BUY_FAILED", else the player data
// buys the moves; either way it notes the "BuyExtraMoves" page view. Packs are
// credited as the shop credits a confirmed purchase.
class AnsweringCoinShop {
public:
    AnsweringCoinShop(core::eventbus::IQovEventBus& bus, core::panels::panelManager::IPanelManager& panels);
    ~AnsweringCoinShop();
    void creditPack(int coins);
    void creditRewardedAd();
    int attempts = 0;
    std::vector<std::string> pageViews;

private:
    core::eventbus::IQovEventBus& _bus;
    core::panels::panelManager::IPanelManager& _panels;
    platform::events::ListenerKey _key;
};

class EndPanelRig {
public:
    // `levels` is the inside of the Levels element; the level `index` is built and made current.
    EndPanelRig(int set, const std::string& levels, int index = 0, int width = 480, int height = 740);
    ~EndPanelRig();
    EndPanelRig(const EndPanelRig&) = delete;
    EndPanelRig& operator=(const EndPanelRig&) = delete;

    // A level of two colours on a 4 x 4 board (masks "b" in the layout count),
    // its goal criteria and star thresholds (none when empty).
    static std::string level(const std::string& criteria, const std::vector<int>& thresholds = {100, 200, 300},
                             const std::string& layout = "0101\n1010\n0101\n1010", const std::string& extra = "");

    core::app::IApplicationContext& context() { return hud.context(); }
    core::eventbus::IQovEventBus& bus();
    core::panels::panelManager::PanelManager& panels() { return *_panels; }
    zintaro::game::settings::PlayerData& player();
    zintaro::gameplay::board::goals::Goal& goal();
    // Frames of the level (logic ticks, animation clock, render); the clock alone.
    void frames(int n) { hud.v().board().frames(n); }
    static void advanceClock(double seconds) { HudRig::advanceClock(seconds); }
    // The animation clock alone, in frames of 1/60 s, to exactly `seconds`
    // after the mark (the rig's making, or the last markClock).
    void clockTo(double seconds);
    void markClock();
    // Records every dispatch of a scene event type from now on.
    std::vector<platform::data::Value>& hear(std::string_view type);
    // The level is taken down (board, subgoals, effects) as leaving it does; the boxes stay.
    void disposeLevel();
    // Presses and releases at the centre of the object on the stage.
    static bool press(platform::scene::DisplayObject& target);
    // The end-of-level panel registered and opened on the level's goal.
    std::shared_ptr<core::panels::IPanel> openEndPanel(std::optional<std::string> reason);
    // One loop turn (frees what was released).
    static void turn();

    HudRig hud;
    ScriptedAdMediator ads;
    std::unique_ptr<AnsweringCoinShop> shop;
    // Boxes go here, on the stage, so that presses reach them.
    std::shared_ptr<platform::scene::Sprite> layer = std::make_shared<platform::scene::Sprite>();

private:
    std::unique_ptr<LayoutBuilder> _layouts;
    std::shared_ptr<platform::scene::Sprite> _panelRoot = std::make_shared<platform::scene::Sprite>();
    std::unique_ptr<core::panels::panelManager::PanelManager> _panels;
    std::vector<std::unique_ptr<std::vector<platform::data::Value>>> _heard;
    std::vector<std::pair<std::string, platform::events::ListenerKey>> _heardKeys;
    double _clockMark = 0;
};

}  // namespace testsupport

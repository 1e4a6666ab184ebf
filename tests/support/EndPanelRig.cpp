/*
 * Sets up the end-of-level panel with a real level, game data and panel manager, while the popups
 * it opens only note their names. The constructor joins these in order: game data on the level's
 * bus, panel manager, coin shop, then the level itself. Events on the bus reach the shop, which
 * answers purchases from the player's balance, and the lists handed out by hear(). The destructor
 * takes the parts down while what they depend on still exists.
 */
#include "support/EndPanelRig.h"

#include <algorithm>
#include <stdexcept>

#include "core/eventbus/EventBusProxy.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TouchPhase.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/panels/GameendPanel.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/Goal.h"

namespace testsupport {

using zintaro::game::settings::DataAccessor;
using zintaro::game::settings::PanelNames;
using zintaro::gameplay::board::events::GameEvent;

namespace {
// The layouts the end-of-level screens build.
constexpr const char* LAYOUTS[] = {"level_completed.xml", "level_failed.xml", "buyCoinsControl.xml"};
// The popups the end-of-level screens open.
constexpr const char* POPUPS[] = {PanelNames::GET_COINS_POPUP, PanelNames::GET_LIVES_POPUP,
                                  PanelNames::EXPLAIN_GIFT_ICON_POPUP, PanelNames::GAME_COMPLETED_PANEL,
                                  PanelNames::RATE_GAME_POPUP};
}  // namespace

// One list serves every NotedPopup in the process, so it outlives the popups and even the rig; the
// rig's constructor empties it for each test.
std::vector<std::string>& NotedPopup::openings() {
    static std::vector<std::string> list;
    return list;
}

// Only the name is noted, in the order of opening; nothing is built or shown.
void NotedPopup::open() { openings().push_back(name()); }

AnsweringCoinShop::AnsweringCoinShop(core::eventbus::IQovEventBus& bus, core::panels::panelManager::IPanelManager& panels)
    : _bus(bus), _panels(panels) {
    _key = _bus.addSceneEventListener(GameEvent::BUY_EXTRA_MOVES_ATTEMPT, [this](platform::events::Event&) {
        ++attempts;
        // The player data is looked up for each event and not kept, since resetInstance() can
        // replace the game data behind the shop.
        auto* player = DataAccessor::instance().playerData();
        // Too small a balance opens the coins popup and reports the failure on the bus; otherwise
        // the player data carries out the purchase. Both ways count as an attempt and add a page
        // view.
        if (!player->hasEnoughCurrencyToBuyMoreMoves()) {
            _panels.open(PanelNames::GET_COINS_POPUP);
            _bus.dispatchSceneEventWith(GameEvent::EXTRA_MOVES_BUY_FAILED);
        } else {
            player->onBuyExtraMoves();
        }
        pageViews.push_back("BuyExtraMoves");
    });
}

// The listener captures this, so it has to leave the bus before the shop is gone.
AnsweringCoinShop::~AnsweringCoinShop() { _bus.removeSceneEventListener(GameEvent::BUY_EXTRA_MOVES_ATTEMPT, _key); }

void AnsweringCoinShop::creditPack(int coins) { DataAccessor::instance().playerData()->onPlayerEarnCurrencyFromPurchase(coins); }

void AnsweringCoinShop::creditRewardedAd() { DataAccessor::instance().playerData()->onPlayerEarnCurrencyFromOptInAd(); }

std::string EndPanelRig::level(const std::string& criteria, const std::vector<int>& thresholds, const std::string& layout,
                               const std::string& extra) {
    std::string stars;
    // Tags count from 1: thresholds 100 and 200 give ST_1 with 100 and ST_2 with 200. With no
    // thresholds the whole StarThresholds element is left out.
    for (size_t i = 0; i < thresholds.size(); ++i) {
        const std::string tag = "ST_" + std::to_string(i + 1);
        stars += "<" + tag + ">" + std::to_string(thresholds[i]) + "</" + tag + ">";
    }
    return HudRig::level(layout, HudRig::colour(0) + HudRig::colour(1),
                         "<_nMovesAllowed>10</_nMovesAllowed><GoalCriteria>" + criteria + "</GoalCriteria>" +
                             (stars.empty() ? std::string() : "<StarThresholds>" + stars + "</StarThresholds>") + extra);
}

// The HUD starts with an empty level text because its board supplies the bus that the game data
// needs. The wanted level is built near the end by rebuild().
EndPanelRig::EndPanelRig(int set, const std::string& levels, int index, int width, int height)
    : hud(set, "", 0, width, height) {
    NotedPopup::openings().clear();
    auto& media = hud.media->media();
    _layouts = std::make_unique<LayoutBuilder>(*hud.media, std::vector<std::string>(std::begin(LAYOUTS), std::end(LAYOUTS)));

    // The game data on the level's bus, before the level is built from its catalogue.
    DataAccessor::resetInstance();
    auto& data = DataAccessor::instance();
    data.setAdMediator(&ads);
    data.initialize(DataAccessor::Services{nullptr, &bus(), {}});
    data.setAdMediator(&ads);

    auto& stage = hud.v().board().stage();
    stage.addChild(layer);
    stage.addChild(_panelRoot);
    _panels = std::make_unique<core::panels::panelManager::PanelManager>(context());
    // The registry is given a bare pointer while _panels keeps ownership, so the destructor
    // removes the entry before it frees the manager.
    media.realizations().addRealization<core::panels::panelManager::IPanelManager>(_panels.get());
    _panels->setDisplayContainer(*_panelRoot, width, height);
    // Each popup name leads to NotedPopup, so opening one adds to openings() instead of building
    // the real popup.
    for (const char* name : POPUPS) _panels->registerPanel(name, core::panels::panelManager::PanelKind::of<NotedPopup>());
    shop = std::make_unique<AnsweringCoinShop>(bus(), *_panels);

    hud.rebuild(levels, index);
    // The game data is told the same index that the HUD has just built, so both speak of one
    // level.
    data.setCurrentLevel(index);
    markClock();
}

// Later clockTo() calls count from this moment; the constructor sets the first mark once the level
// is built.
void EndPanelRig::markClock() { _clockMark = platform::tween::Juggler::main().elapsedTime(); }

void EndPanelRig::clockTo(double seconds) {
    auto& clock = platform::tween::Juggler::main();
    for (;;) {
        // The target is measured from the mark, not from the last call: clockTo(0.04) takes two
        // steps of 1/60 s and a shorter one, and clockTo(0.1) after it adds only the remaining
        // 0.06 s. A target already passed does nothing, and the small tolerance stops rounding
        // errors from causing more steps.
        const double left = _clockMark + seconds - clock.elapsedTime();
        if (left <= 1e-9) break;
        clock.advanceTime(std::min(left, 1.0 / 60));
    }
}

EndPanelRig::~EndPanelRig() {
    // These listeners write into the lists in _heard, so they leave the bus before those lists are
    // freed.
    for (auto& [type, key] : _heardKeys) bus().removeSceneEventListener(type, key);
    // Panels still open let go of the bus and the sounds while these exist, as at the app's end.
    _panels->disposeAllPanels();
    // The shop holds references to the bus and the panel manager and takes its listener off the
    // bus as it goes, so it is freed before either.
    shop.reset();
    layer->removeFromParent(true);
    // The level's views follow the game data's score: they go before it.
    hud.viewer.reset();
    _panelRoot->removeFromParent();
    auto& media = hud.media->media();
    media.realizations().remove(core::panels::panelManager::IPanelManager::QUALIFIED_NAME);
    _panels.reset();
    // Work posted during the teardown runs now, while the panel root, the layouts and the game
    // data still exist.
    platform::runtime::LoopQueue::main().drain();
    _panelRoot.reset();
    _layouts.reset();
    DataAccessor::resetInstance();
}

core::eventbus::IQovEventBus& EndPanelRig::bus() { return hud.v().board().bus(); }

zintaro::game::settings::PlayerData& EndPanelRig::player() { return *DataAccessor::instance().playerData(); }

zintaro::gameplay::board::goals::Goal& EndPanelRig::goal() { return *hud.v().board().board().goal(); }

std::vector<platform::data::Value>& EndPanelRig::hear(std::string_view type) {
    // Each list sits in its own allocation, so a reference returned earlier stays valid when a
    // later call makes _heard grow. It lasts as long as the rig.
    _heard.push_back(std::make_unique<std::vector<platform::data::Value>>());
    auto* list = _heard.back().get();
    auto key = bus().addSceneEventListener(type, [list](platform::events::Event& e) { list->push_back(e.data()); });
    _heardKeys.emplace_back(std::string(type), key);
    return *list;
}

void EndPanelRig::disposeLevel() {
    // Another level in the same viewer: the old board, its goal and subgoals
    // and the effects layer are disposed and freed.
    hud.rebuild(level(""));
}

// Registers the real end panel under its name and opens it with the current level's goal. The goal
// is passed by reference, so the panel sees the live object and not a copy. Without a reason the
// gameoverReason key is still there, holding an empty value.
std::shared_ptr<core::panels::IPanel> EndPanelRig::openEndPanel(std::optional<std::string> reason) {
    _panels->registerPanel(PanelNames::GAMEEND_PANEL, core::panels::panelManager::PanelKind::of<zintaro::game::panels::GameendPanel>());
    return _panels->open(PanelNames::GAMEEND_PANEL,
                         platform::data::Value::map({{"goal", platform::data::Value::ref<zintaro::gameplay::board::goals::Goal>(&goal())},
                                                     {"gameoverReason", reason ? platform::data::Value(*reason) : platform::data::Value()}}));
}

void EndPanelRig::turn() { platform::runtime::LoopQueue::main().runTurn(); }

// Sends a touch down and up at the middle of the target's bounds: x 10 and width 40 give 30. The
// touch goes through the stage, not straight to the target, so true means that it was sent, not
// that the target reacted. A target that is not on a stage gives false and no touch.
bool EndPanelRig::press(platform::scene::DisplayObject& target) {
    auto* stage = target.stage();
    if (!stage) return false;
    const auto area = target.getBounds(nullptr);
    const float x = area.x + area.width / 2, y = area.y + area.height / 2;
    stage->handleTouch(platform::scene::TouchPhase::Began, x, y);
    stage->handleTouch(platform::scene::TouchPhase::Ended, x, y);
    return true;
}

}  // namespace testsupport

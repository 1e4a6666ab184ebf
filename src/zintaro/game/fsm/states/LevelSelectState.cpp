/*
 * Turns a chosen level into the current one and announces that loading can begin. The choice
 * arrives as a scene event, is checked against the catalogue and the player's lives, and is stored
 * in the DataAccessor. The state does not switch the machine itself: it sends the game state's
 * name along with the loading event. Listeners are added on entry and removed on exit or disposal.
 */
#include "zintaro/game/fsm/states/LevelSelectState.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/storage/IStorageManager.h"
#include "platform/log/Log.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"

namespace zintaro::game::fsm::states {

namespace {
constexpr const char* LOG = "app";
using gameplay::board::events::GameEvent;
using settings::DataAccessor;
using settings::PanelNames;
}  // namespace

void LevelSelectState::enter() {
    AppState::enter();
    if (auto* panels = panelManager()) panels->open(PanelNames::LEVELS_PANEL);
    if (auto* bus = eventBus()) {
        bus->addSceneEventListener(GameEvent::LEVEL_SELECTED, this, &LevelSelectState::onLevelSelected);
        bus->addSceneEventListener(GameEvent::REGULAR_LEVELS_COMPLETED, this, &LevelSelectState::onRegularLevelsCompleted);
    }
    if (auto* current = DataAccessor::instance().getCurrentLevelInfo(); current && current->params)
        current->params->resetTempParams();
    analytics::PageViews::send(*context(), analytics::AnalyticsTags::PAGE_LEVEL_SELECT_SCREEN);
}

void LevelSelectState::onLevelSelected(platform::events::Event& event) {
    auto& data = DataAccessor::instance();
    const platform::data::Value& level = event.data()["level"];
    // With no level system the count is 0, so every choice is refused below.
    const size_t count = data.levelSystem() ? data.levelSystem()->levels().size() : 0;
    // The order of the tests matters: the value must be a number, then whole, then not negative,
    // so the cast to size_t cannot wrap. With a count of 30, level 29 passes, while 30, -1 and 2.5
    // are refused.
    if (!level.isNumber() || level.asNumber() != double(level.asInt()) || level.asInt() < 0 ||
        size_t(level.asInt()) >= count) {
        platform::log::warning(LOG, "a level was chosen that the catalogue of " + std::to_string(count) +
                                        " levels does not hold (" + level.dump() + "): the choice is ignored");
        return;
    }
    auto* player = data.playerData();
    // Returns before the current level, the score or the listener is touched, so the player can
    // choose again after gaining a life. Without player data the check is skipped.
    if (player && player->getNumLivesLeft() < 1) {
        if (auto* panels = panelManager()) panels->open(PanelNames::GET_LIVES_POPUP);
        return;
    }
    data.setCurrentLevel(int(level.asInt()));
    // The aggregator is shared through the DataAccessor, so it is cleared before the new level can
    // add to it.
    data.scoreAggregator().reset();
    auto* bus = eventBus();
    if (!bus) return;
    // Removed before the dispatch, so a choice made while that event is being handled can no
    // longer change the current level.
    bus->removeSceneEventListener(GameEvent::LEVEL_SELECTED, this, &LevelSelectState::onLevelSelected);
    bus->dispatchSceneEventWith(GameEvent::SHOW_LOADING_AND_CLOSE_LEVEL_SELECT,
                                platform::data::Value::map({{"gameStateName", GameState::Name}}));
}

void LevelSelectState::onRegularLevelsCompleted(platform::events::Event&) {
    auto* storage = context()->getRealization<core::storage::IStorageManager>();
    // Null means the key was never stored, and any stored value counts as shown. Without storage
    // the popup stays closed too, as its showing could not be remembered.
    if (!storage || !storage->loadData(REGULAR_LEVELS_COMPLETED_KEY).isNull()) return;
    if (auto* panels = panelManager()) panels->open(PanelNames::GAME_COMPLETED_PANEL);
    storage->saveData(REGULAR_LEVELS_COMPLETED_KEY, "true");
}

void LevelSelectState::exit() {
    closePanels(PANELS_CLOSED_ON_EXIT);
    unsubscribe();
    AppState::exit();
}

void LevelSelectState::dispose() {
    // Has to run before the base dispose(), after which the context is null and the bus can no
    // longer be reached.
    unsubscribe();
    AppState::dispose();
}

void LevelSelectState::unsubscribe() {
    // May run when listeners are already gone: onLevelSelected() removes its own after a valid
    // choice, and dispose() can follow exit().
    if (auto* bus = eventBus()) {
        bus->removeSceneEventListener(GameEvent::LEVEL_SELECTED, this, &LevelSelectState::onLevelSelected);
        bus->removeSceneEventListener(GameEvent::REGULAR_LEVELS_COMPLETED, this, &LevelSelectState::onRegularLevelsCompleted);
    }
}

}  // namespace zintaro::game::fsm::states

/*
 * Carries out the end-of-level steps in a single pass of enter(), with goal and gameoverReason as
 * its input. The completion count rises and the panel opens whether the goal was reached or not;
 * the score save and the rating popup need a goal that is done.
 */
#include "zintaro/gameplay/core/fsm/states/GameendState.h"

#include <algorithm>

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/game/settings/statistics/StatKeys.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace zintaro::gameplay::core::fsm::states {

using board::events::GameEvent;
using game::settings::DataAccessor;
using game::settings::PanelNames;
using platform::data::Value;

void GameendState::enter() {
    State::enter();
    auto& data = DataAccessor::instance();
    if (auto* statistics = data.statistics()) statistics->increaseBy(game::settings::statistics::StatKeys::levelCompleteCount);
    auto* context = this->data().as<::core::app::IApplicationContext>();
    if (!context) return;
    auto* panels = context->getRealization<::core::panels::panelManager::IPanelManager>();
    if (panels) {
        panels->open(PanelNames::GAMEEND_PANEL,
                     Value::map({{"goal", Value::ref<board::goals::Goal>(goal)},
                                 {"gameoverReason", gameoverReason ? Value(*gameoverReason) : Value()}}));
    }
    // A null goal counts as not done.
    if (!goal || !goal->isDone()) return;
    if (auto* bus = context->getRealization<::core::eventbus::IQovEventBus>())
        bus->dispatchSceneEventWith(GameEvent::REQUEST_SAVE_LEVEL_SCORE);
    const auto& rateLevels = board::utils::GameProperties::LEVELS_TO_SHOW_RATE_GAME_POPUP;
    // The list is searched for a number one higher than currentLevel(): 4 is looked up as 5.
    const int number = data.currentLevel() + 1;
    if (panels && std::find(rateLevels.begin(), rateLevels.end(), number) != rateLevels.end())
        panels->open(PanelNames::RATE_GAME_POPUP);
}

void GameendState::dispose() {
    // The goal is not owned here, so only the pointer is dropped.
    goal = nullptr;
    gameoverReason.reset();
    State::dispose();
}

}  // namespace zintaro::gameplay::core::fsm::states

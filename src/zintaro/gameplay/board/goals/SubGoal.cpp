/*
 * Ties a criterion to the board statistics: begin() subscribes and records the first value, each
 * statistics event then leads to a done report, an update report or nothing, and dispose()
 * unsubscribes and drops the pointers. The _listening flag records whether a subscription is still
 * held.
 */
#include "zintaro/gameplay/board/goals/SubGoal.h"

#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/GoalEvent.h"

namespace zintaro::gameplay::board::goals {

SubGoal::~SubGoal() { SubGoal::dispose(); }

void SubGoal::begin() {
    if (_stats) {
        _stats->addEventListener(events::GameEvent::STATISTICS_UPDATED, this, &SubGoal::onUpdatedStatistics);
        _listening = true;
    }
    // Recorded here so that a first event with an unchanged value reports nothing.
    _prevValue = value();
}

void ClearAllSubGoal::begin() {
    SubGoal::begin();
    _startValue = value();
}

void SubGoal::onUpdatedStatistics(platform::events::Event&) {
    // Tested before the change check, so the step that completes the criterion reports only
    // SUBGOAL_DONE.
    if (isDone()) {
        if (_stats) _stats->removeEventListener(events::GameEvent::STATISTICS_UPDATED, this, &SubGoal::onUpdatedStatistics);
        // Cleared before the dispatch, so a handler that calls dispose() does not unsubscribe a
        // second time.
        _listening = false;
        dispatchEventWith(GoalEvent::SUBGOAL_DONE);
    } else if (value() != _prevValue) {
        _prevValue = value();
        notifyUpdate();
    }
}

void SubGoal::notifyUpdate() { dispatchEventWith(GoalEvent::SUBGOAL_UPDATED); }

void SubGoal::dispose() {
    if (_stats && _listening) {
        _stats->removeEventListener(events::GameEvent::STATISTICS_UPDATED, this, &SubGoal::onUpdatedStatistics);
    }
    _listening = false;
    _stats = nullptr;
    _goalData = nullptr;
    _lifetime.reset();
}

}  // namespace zintaro::gameplay::board::goals

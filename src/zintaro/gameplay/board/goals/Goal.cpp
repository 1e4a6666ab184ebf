/*
 * Builds a level's subgoals from its goal data and answers for them as a group: whether all are
 * met, how far along they are and what is left at the end. Each subgoal is started and listened to
 * on construction, and its done event is sent on from the goal itself. Disposing cuts those links
 * and drops the subgoals, after which the goal counts as not done.
 */
#include "zintaro/gameplay/board/goals/Goal.h"

#include <algorithm>

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/GoalData.h"
#include "zintaro/gameplay/board/goals/BaddiesSubGoal.h"
#include "zintaro/gameplay/board/goals/CagesSubGoal.h"
#include "zintaro/gameplay/board/goals/ClearMagicGemsSubGoal.h"
#include "zintaro/gameplay/board/goals/GlassSubGoal.h"
#include "zintaro/gameplay/board/goals/GoalEvent.h"
#include "zintaro/gameplay/board/goals/ImmovableSubGoal.h"
#include "zintaro/gameplay/board/goals/PowerupSubGoal.h"
#include "zintaro/gameplay/board/goals/ScoreSubGoal.h"

namespace zintaro::gameplay::board::goals {

using platform::data::Value;

// Null goal data gives a goal without subgoals, which is never done.
Goal::Goal(const game::settings::levels::GoalData* goaldata, BoardStats* boardStats)
    : _goaldata(goaldata), _boardStats(boardStats) {
    if (goaldata) {
        if (goaldata->scoreRequired() != 0) _subgoals.push_back(std::make_unique<ScoreSubGoal>(boardStats, goaldata));
        if (goaldata->doClearBaddies()) _subgoals.push_back(std::make_unique<BaddiesSubGoal>(boardStats, goaldata));
        if (goaldata->doClearCages()) _subgoals.push_back(std::make_unique<CagesSubGoal>(boardStats, goaldata));
        if (goaldata->doClearGlass()) _subgoals.push_back(std::make_unique<GlassSubGoal>(boardStats, goaldata));
        if (goaldata->doClearImmovableTiles()) _subgoals.push_back(std::make_unique<ImmovableSubGoal>(boardStats, goaldata));
        if (goaldata->doClearMagicGems()) _subgoals.push_back(std::make_unique<ClearMagicGemsSubGoal>(boardStats, goaldata));
        for (const auto& req : goaldata->powerupsRequired()) {
            _subgoals.push_back(std::make_unique<PowerupSubGoal>(boardStats, goaldata, uint32_t(req.bit)));
        }
    }
    for (auto& s : _subgoals) {
        s->begin();
        // Listening starts after begin, so a done event sent during begin would not be relayed.
        s->addEventListener(GoalEvent::SUBGOAL_DONE, this, &Goal::onSubgoalDone);
    }
}

Goal::~Goal() { dispose(); }

bool Goal::isDone() const {
    // all_of is true for an empty list, so without this line a goal with no subgoals would count
    // as met.
    if (_subgoals.empty()) return false;
    return std::all_of(_subgoals.begin(), _subgoals.end(), [](const auto& s) { return s->isDone(); });
}

std::string Goal::getGameType() const {
    std::string out;
    // Joins the types last to first: masks and cages give "cagesbaddies".
    for (auto it = _subgoals.rbegin(); it != _subgoals.rend(); ++it) out += (*it)->type();
    return out;
}

Value Goal::makeEndGamePayload() const {
    platform::data::Dict payload;
    if (!isDone()) {
        for (const auto& s : _subgoals) {
            // Only unfinished subgoals are listed, each with its current value; a finished goal
            // leaves just levelKey.
            if (!s->isDone()) payload.set(s->type(), s->value());
        }
    }
    // The stored index counts from 0, so the first level is sent as "0".
    payload.set("levelKey", std::to_string(game::settings::DataAccessor::instance().currentLevel()));
    return Value(std::move(payload));
}

// The mean of the subgoals' progress in percent, each capped at 100 so that overshooting one can't
// hide another: 1.5 and 0.5 give 75. With no subgoals it is 0 divided by 0, which is not a number.
double Goal::calculateCappedPercentWinProgress() const {
    double sum = 0;
    for (const auto& s : _subgoals) {
        const double p = s->getWinProgress();
        sum += (p > 1 ? 1.0 : p) * 100;  // a progress that is not a number stays so
    }
    return sum / double(_subgoals.size());
}

void Goal::onSubgoalDone(platform::events::Event& e) {
    // The current target is the subgoal this goal listens on, which tells listeners which one
    // finished.
    auto* subgoal = dynamic_cast<SubGoal*>(e.currentTarget());
    dispatchEventWith(GoalEvent::SUBGOAL_DONE, false, Value::map({{"subgoal", Value::ref<SubGoal>(subgoal)}}));
}

void Goal::dispose() {
    for (auto& s : _subgoals) {
        // Listeners go first, so nothing a subgoal sends while being disposed reaches this goal. A
        // second call finds an empty list, which lets the destructor call this after an explicit
        // dispose.
        s->removeListenersOf(this);
        s->dispose();
    }
    _subgoals.clear();
    _boardStats = nullptr;
    _goaldata = nullptr;
}

}  // namespace zintaro::gameplay::board::goals

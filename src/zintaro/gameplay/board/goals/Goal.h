#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "zintaro/gameplay/board/goals/SubGoal.h"

namespace zintaro::gameplay::board::goals {

class BoardStats;

// A level's goal: its subgoals in a fixed order (score, masks, cages, glass,
// immovable tiles, gems, then each powerup requirement). It is met when it
// has subgoals and all are done; it relays each SUBGOAL_DONE with {subgoal}.
class Goal : public platform::events::EventDispatcher {
public:
    Goal(const game::settings::levels::GoalData* goaldata, BoardStats* boardStats);
    ~Goal() override;

    bool isDone() const;
    std::string getGameType() const;
    platform::data::Value makeEndGamePayload() const;
    double calculateCappedPercentWinProgress() const;
    const std::vector<std::unique_ptr<SubGoal>>& subgoals() const { return _subgoals; }
    BoardStats* boardStats() const { return _boardStats; }
    // The criteria the goal was made from (null once disposed).
    const game::settings::levels::GoalData* goaldata() const { return _goaldata; }
    void dispose();

private:
    void onSubgoalDone(platform::events::Event& e);

    const game::settings::levels::GoalData* _goaldata;
    BoardStats* _boardStats;
    std::vector<std::unique_ptr<SubGoal>> _subgoals;
};

}  // namespace zintaro::gameplay::board::goals

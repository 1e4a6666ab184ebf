#pragma once
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace zintaro::game::settings::levels {
class GoalData;
}

namespace zintaro::gameplay::board::goals {

class BoardStats;

// One criterion of a level's goal. It follows the statistics: when done it
// reports SUBGOAL_DONE once and stops listening; otherwise a changed value
// reports SUBGOAL_UPDATED.
class SubGoal : public platform::events::EventDispatcher {
public:
    SubGoal(BoardStats* stats, const game::settings::levels::GoalData* goalData) : _stats(stats), _goalData(goalData) {}
    ~SubGoal() override;

    // Starts listening and takes the first value (the constructor cannot: the value is the kind's).
    virtual void begin();
    virtual bool isDone() const { return value() >= targetValue(); }
    virtual double value() const { return 0; }
    virtual double targetValue() const { return 0; }
    virtual double getWinProgress() const { return value() / targetValue(); }
    virtual std::string type() const { return "sub goal type"; }
    virtual std::string payloadString() const { return "payload string"; }
    virtual std::string IconPath() const { return ""; }
    virtual std::string failDescription() const { return "fail description"; }
    virtual void dispose();
    // Empties when the subgoal is disposed or destroyed: a view that may
    // outlive the level tests it before it touches the subgoal again.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

protected:
    void onUpdatedStatistics(platform::events::Event& e);
    void notifyUpdate();

    BoardStats* _stats;
    const game::settings::levels::GoalData* _goalData;
    double _prevValue = 0;
    bool _listening = false;

private:
    std::shared_ptr<const void> _lifetime = std::make_shared<char>(0);
};

// A clear-all criterion: done when its count is down to 0; progress against the start count.
class ClearAllSubGoal : public SubGoal {
public:
    using SubGoal::SubGoal;
    void begin() override;
    bool isDone() const override { return value() <= 0; }
    double targetValue() const override { return 0; }
    double getWinProgress() const override { return 1 - value() / _startValue; }
    double startValue() const { return _startValue; }

protected:
    double _startValue = 0;
};

}  // namespace zintaro::gameplay::board::goals

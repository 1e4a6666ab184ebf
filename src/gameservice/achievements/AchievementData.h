/*
 * Holds one achievement's texts, fixed at construction, and its progress, which starts at defaults
 * and is filled in through setters that take a gameservices_ns key. The fields are independent: no
 * setter updates another field.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "gameservice/gameservices_ns.h"

namespace gameservice::achievements {

// An achievement as the platform reports it; read-only outside the providers.
class AchievementData {
public:
    AchievementData(std::string name, std::string achievementId, std::string description)
        : _name(std::move(name)), _achievementId(std::move(achievementId)), _description(std::move(description)) {}

    const std::string& name() const { return _name; }
    const std::string& achievementId() const { return _achievementId; }
    const std::string& description() const { return _description; }
    // Milliseconds since the Unix epoch; NaN until known.
    double lastUpdated() const { return _lastUpdated; }
    int32_t type() const { return _type; }
    int32_t currentSteps() const { return _currentSteps; }
    int32_t totalSteps() const { return _totalSteps; }
    bool isHidden() const { return _isHidden; }
    // 0 to 100, fraction kept.
    double percent() const { return _percent; }
    bool completed() const { return _completed; }

    // The key parameter is unnamed because its value is never read; its type alone restricts the
    // call.
    void setLastUpdated(gameservices_ns, double v) { _lastUpdated = v; }
    void setType(gameservices_ns, int32_t v) { _type = v; }
    void setCurrentSteps(gameservices_ns, int32_t v) { _currentSteps = v; }
    void setTotalSteps(gameservices_ns, int32_t v) { _totalSteps = v; }
    void setIsHidden(gameservices_ns, bool v) { _isHidden = v; }
    // Stored as given, without clamping or scaling, and completed is left alone: after
    // setPercent(key, 100), completed() is still false until setCompleted() is called.
    void setPercent(gameservices_ns, double v) { _percent = v; }
    void setCompleted(gameservices_ns, bool v) { _completed = v; }
    // The pending percent of a progress report not yet confirmed.
    double tempPercent(gameservices_ns) const { return _tempPercent; }
    // Kept apart from percent() so that readers don't see an unconfirmed value; on confirmation
    // the provider has to copy it over itself.
    void setTempPercent(gameservices_ns, double v) { _tempPercent = v; }

private:
    std::string _name;
    std::string _achievementId;
    std::string _description;
    // NaN is unequal even to itself, so test for an unknown time with std::isnan, not with ==.
    double _lastUpdated = std::nan("");
    int32_t _type = 0;
    int32_t _currentSteps = 0;
    int32_t _totalSteps = 0;
    bool _isHidden = false;
    double _percent = 0;
    bool _completed = false;
    double _tempPercent = 0;
};

}  // namespace gameservice::achievements

/*
 * Puts the required score into the goal's text, dropping any fraction.
 */
#include "zintaro/gameplay/view/goals/goal/ScoreRequireDisplayInfo.h"

#include <cmath>

#include "zintaro/game/settings/levels/GoalData.h"

namespace zintaro::gameplay::view::goals::goal {

std::string ScoreRequireDisplayInfo::fillPlaceholders(std::string text) const {
    const std::string score = _goaldata ? std::to_string(int64_t(std::trunc(_goaldata->scoreRequired()))) : "";
    // In "Get score {0}!" with 1500.7 required, "{0}" at index 10 becomes "1500" and the search
    // resumes at 14, past the inserted digits. Without goal data the placeholder is just removed.
    for (size_t at = text.find(PLACEHOLDER); at != std::string::npos; at = text.find(PLACEHOLDER, at + score.size()))
        text.replace(at, PLACEHOLDER.size(), score);
    return text;
}

}  // namespace zintaro::gameplay::view::goals::goal

#pragma once
// The campaign as a whole: how its levels follow one another. Some rules read
// the file alone (the lint holds them: what is taught when, and variety), the
// others the rating (the ramp, relief, easy first levels, dead ends, the weak
// player).
#include <string>
#include <vector>

#include "LevelKit.h"
#include "Lint.h"
#include "Rate.h"

namespace levels {

// The strong player's median win rate each regular zone aims at, and how far it may stray.
constexpr double ZONE_TARGETS[] = {0.90, 0.80, 0.70, 0.60};
constexpr double ZONE_TARGET_TOLERANCE = 0.05;
// A level this far below its zone's median is a spike; the level after it
// rises at least RELIEF_RISE above that median.
constexpr double SPIKE_DROP = 0.15;
constexpr double RELIEF_RISE = 0.10;
// No two levels in a row are won less often than this.
constexpr double LOW_WIN_RATE = 0.45;
// The weak player wins the first levels (2 to 9) and the first-appearance levels this often.
constexpr double WEAK_FLOOR = 0.30;
constexpr int WEAK_FIRST = 2, WEAK_LAST = 9;
// After a feature's first level, this many levels use it again.
constexpr int TEACHING_REPEATS = 3;
// No more than this many levels in a row share a goal kind.
constexpr int MAX_GOAL_RUN = 4;
// Each zone has at least this many board silhouettes (sizes or shapes).
constexpr int MIN_SILHOUETTES_PER_ZONE = 5;
// In each zone no powerup is on the meters of more than this share of its
// levels, and at least MIN_POWERUPS_PER_ZONE powerups are offered.
constexpr double MAX_POWERUP_SHARE = 2.0 / 3.0;
constexpr int MIN_POWERUPS_PER_ZONE = 3;
// The level whose tutorial asks what its two powerups do combined.
constexpr int COMBINATION_REMARK_LEVEL = 33;

// The file's campaign rules (lint findings with rules "campaign.*").
std::vector<Finding> campaignFindings(const LevelFileView& file);

// The played bands, judged where the rating covers them: each band in
// `rating.bands`, each level's fault also in its `campaign`.
void judgeCampaign(const LevelFileView& file, Rating& rating);

// The levels the weak player must win WEAK_FLOOR of: 2 to 9 and the levels
// whose tutorial introduces a feature.
bool weakPlayerLevel(int number);

// Figures of the file for the report: per zone its silhouettes and how many
// levels offer each powerup; the longest run of a goal kind.
struct ZoneVariety {
    int zone = 0;
    int levels = 0;
    int silhouettes = 0;
    std::vector<std::pair<std::string, int>> powerups;  // name, levels offering it
};
std::vector<ZoneVariety> zoneVariety(const LevelFileView& file);
struct GoalRun {
    std::string kind;
    int first = 0, last = 0;
};
GoalRun longestGoalRun(const LevelFileView& file);

}  // namespace levels

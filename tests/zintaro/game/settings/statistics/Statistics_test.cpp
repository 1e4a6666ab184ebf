/*
 * Checks that a counter reads as NaN until it is first written, that the first increase counts
 * from 0 and returns 1, and that later increases add 1 or the given amount to the stored value.
 */
#include "zintaro/game/settings/statistics/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "zintaro/game/settings/statistics/StatKeys.h"

using zintaro::game::settings::statistics::StatKeys;
using zintaro::game::settings::statistics::Statistics;

TEST(Statistics, CountersStartAtTheFirstIncrease) {
    Statistics stats;
    EXPECT_TRUE(std::isnan(stats.getStatistics(StatKeys::levelCompleteCount)));
    EXPECT_EQ(stats.increaseBy(StatKeys::levelCompleteCount), 1);
    EXPECT_EQ(stats.increaseBy(StatKeys::levelCompleteCount), 2);
    EXPECT_EQ(stats.increaseBy(StatKeys::levelCompleteCount), 3);
    stats.setStatistics("other", 0);
    EXPECT_EQ(stats.increaseBy("other", 5), 5);
    EXPECT_EQ(stats.getStatistics("other"), 5);
}

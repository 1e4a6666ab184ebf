// Every screen a player meets, at 480 x 740, 1080 x 1920, 600 x 800 and
// 800 x 600, with the app booted in process on a real GL context (SDL's
// offscreen driver on Mesa) and played by the review scripts
// (support/ReviewScreens): on each screen no button, text or icon reaches past
// the window's edge and none covers another (support/ScreenLayout says what
// counts and which coverings are meant). ZINTARO_LAYOUT_DUMP=1 prints every
// item of every screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "support/ReviewScreens.h"
#include "support/ScreenLayout.h"
#include "support/ShellRig.h"

namespace {

using testsupport::ReviewRun;
using testsupport::ReviewScreens;
using testsupport::ReviewSize;
using testsupport::ScreenLayout;

class ScreenLayoutGL : public ::testing::TestWithParam<std::tuple<ReviewSize, ReviewRun>> {};

std::string caseName(const ::testing::TestParamInfo<std::tuple<ReviewSize, ReviewRun>>& info) {
    return std::get<1>(info.param).name + "_" + std::get<0>(info.param).text();
}

}  // namespace

TEST_P(ScreenLayoutGL, NothingLeavesTheWindowOrCoversAnotherPiece) {
    const auto& [size, review] = GetParam();
    testsupport::ShellRig::Options options;
    options.width = size.width;
    options.height = size.height;
    options.prepare = review.prepare;
    options.package = ReviewScreens::package();
    options.gl = true;
    testsupport::ShellRig rig(options);
    ASSERT_TRUE(rig.booted()) << rig.bootError();
    const bool dump = std::getenv("ZINTARO_LAYOUT_DUMP") != nullptr;
    std::vector<std::string> seen;
    std::string error;
    const bool played = ReviewScreens::play(
        rig, review.script,
        [&](const std::string& screen) {
            SCOPED_TRACE(screen + " at " + size.text());
            seen.push_back(screen);
            rig.render();
            const auto items = ScreenLayout::items(rig.stage(), float(size.width), float(size.height));
            if (dump)
                for (const auto& item : items) std::cout << screen << ": " << ScreenLayout::describe(item) << "\n";
            EXPECT_FALSE(items.empty()) << "nothing to read or press on the screen";
            const auto faults = ScreenLayout::faults(items, float(size.width), float(size.height));
            EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
        },
        error);
    EXPECT_TRUE(played) << error;
    EXPECT_EQ(seen, review.screens());
}

INSTANTIATE_TEST_SUITE_P(FourSizes, ScreenLayoutGL,
                         ::testing::Combine(::testing::ValuesIn(ReviewScreens::sizes()),
                                            ::testing::ValuesIn(ReviewScreens::runs())),
                         caseName);

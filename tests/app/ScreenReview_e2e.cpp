// The built game in a window (SDL's offscreen driver without a display) at
// 480 x 740, 1080 x 1920, 600 x 800 and 800 x 600, played by the review
// scripts through every screen a player meets (support/ReviewScreens): each
// run ends well, every tap finds its button, and every screen is pictured at
// the window's size. ZINTARO_WRITE_ART=1 writes the pictures to
// docs/art/screens/<screen>-<width>x<height>.png, the review pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/texture/BitmapData.h"
#include "support/GameProcess.h"
#include "support/ReviewScreens.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReviewRun;
using testsupport::ReviewScreens;
using testsupport::ReviewSize;

class ScreenReview : public ::testing::TestWithParam<std::tuple<ReviewSize, ReviewRun>> {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    }
    testsupport::TempDir tmp{"zintaro-screen-review"};
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<ReviewSize, ReviewRun>>& info) {
    return std::get<1>(info.param).name + "_" + std::get<0>(info.param).text();
}

}  // namespace

TEST_P(ScreenReview, EveryScreenIsReachedAndPictured) {
    const auto& [size, review] = GetParam();
    const fs::path data = tmp / "data";
    review.prepare(data);
    const std::string settings =
        tmp.write("settings.json", R"({"SecureTavrinServerUrl": "", "linkOpener": "true"})").string();
    const auto o = testsupport::runGame(
        {"--package", ReviewScreens::package().string(), "--data-dir", data.string(), "--settings", settings, "--size",
         size.text(), "--script", tmp.write(review.name + ".txt", review.script).string(), "--events",
         (tmp / "events").string(), "--screenshot-dir", (tmp / "shots").string()},
        tmp, review.name + ".log");
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("tap: no visible")) << o.output.substr(0, 4000);
    EXPECT_FALSE(o.has("has waited")) << o.output.substr(0, 4000);
    const char* write = std::getenv("ZINTARO_WRITE_ART");
    const fs::path art = fs::path(ZINTARO_TESTS_DIR) / ".." / "docs" / "art" / "screens";
    for (const std::string& screen : review.screens()) {
        SCOPED_TRACE(screen);
        const fs::path file = tmp / "shots" / (screen + ".png");
        const auto image = platform::texture::BitmapData::loadPng(file.string());
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->width(), size.width);
        EXPECT_EQ(image->height(), size.height);
        if (write && std::string(write) == "1") {
            fs::create_directories(art);
            fs::copy_file(file, art / (screen + "-" + size.text() + ".png"), fs::copy_options::overwrite_existing);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FourSizes, ScreenReview,
                         ::testing::Combine(::testing::ValuesIn(ReviewScreens::sizes()),
                                            ::testing::ValuesIn(ReviewScreens::runs())),
                         caseName);

/*
 * Runs the built game as a separate process and judges it by its exit status, its output and the
 * files it leaves. The fixture supplies a temporary folder and the common folder arguments, to
 * which a test appends its own before calling runGame. Status 0 is a normal end, 2 goes with bad
 * arguments and 1 with a settings file that cannot be parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::GameOutcome;

using testsupport::runGame;

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so an unbuilt game shows as
        // skipped and not as failed.
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    }
    std::vector<std::string> base() const {
        return {"--package", ZINTARO_PACKAGE_DIR, "--data-dir", (tmp / "data").string()};
    }
    testsupport::TempDir tmp{"zintaro-exe-itest"};
};

TEST_F(Executable, WritesThePngOfTheLastFrameAndSaysWhatItUses) {
    auto args = base();
    const std::string png = (tmp / "out.png").string();
    args.insert(args.end(), {"--frames", "3", "--screenshot", png, "--size", "100x150"});
    Outcome o = runGame(args, tmp);
    ASSERT_EQ(o.status, 0) << o.output;
    const std::string bytes = testsupport::readFile(png);
    // Asserted first because a PNG opens with an eight-byte signature, whose bytes 1 to 3 spell
    // "PNG"; substr would throw on an empty string.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    for (const char* line : {"video driver ", "renderer ", "package folder ", "screenshot written: "}) {
        EXPECT_NE(o.output.find(line), std::string::npos) << line << "\n" << o.output;
    }
}

TEST_F(Executable, HeadlessRunsItsFramesWithoutAWindow) {
    auto args = base();
    args.insert(args.end(), {"--headless", "--frames", "2"});
    Outcome o = runGame(args, tmp);
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("quit after 2 frame(s)"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("video driver"), std::string::npos) << o.output;
}

TEST_F(Executable, BadArgumentsAndBrokenFilesAreClearErrors) {
    // No base() arguments here: the bad frame count is expected to end the run by itself, with the
    // usage text.
    Outcome o = runGame({"--frames", "soon"}, tmp);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find("--frames needs a whole number"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("usage: zintaro"), std::string::npos) << o.output;

    auto args = base();
    // The value after "a": is missing, so the file exists and can be read but does not parse.
    const auto broken = tmp.write("broken.json", "{\"a\": }");
    args.insert(args.end(), {"--headless", "--frames", "1", "--settings", broken.string()});
    o = runGame(args, tmp);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.output.find("settings file " + broken.string() + " is not valid JSON"), std::string::npos)
        << o.output;
}

}  // namespace

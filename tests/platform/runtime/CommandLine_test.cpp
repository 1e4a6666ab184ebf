/*
 * Checks how launch arguments become a LaunchOptions value. Each test hands CommandLine::parse a
 * list of strings, or an argv array, and compares the resulting fields, or the text of the
 * CommandLineError it throws. The tests share no state, so they can run in any order. The exact
 * wording of the messages is part of what is held fixed here, so rewording one in the parser means
 * changing the table below too.
 */
#include "platform/runtime/CommandLine.h"

#include <gtest/gtest.h>

namespace platform::runtime {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, DefaultsWithNoArguments) {
    LaunchOptions o = CommandLine::parse(Args{});
    EXPECT_EQ(o.width, 480);
    EXPECT_EQ(o.height, 740);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.packageDir.empty());
    EXPECT_TRUE(o.parameters.empty());
}

TEST(CommandLine, ReadsEveryOption) {
    // Both spellings, "--name value" and "--name=value", are mixed on purpose, since the parser
    // has to accept either.
    LaunchOptions o = CommandLine::parse(Args{"--size", "600x900", "--frames=3", "--screenshot", "out.png",
                                              "--screenshot-dir", "shots", "--script", "s.txt", "--package", "pkg",
                                              "--data-dir=/tmp/d", "--settings", "mine.json", "--param", "a=1",
                                              "--param", "url=http://x/?q=2", "--param", "a=3", "--param", "e="});
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 900);
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.packageDir, "pkg");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.settingsFile, "mine.json");
    EXPECT_EQ(o.parameters.text("a"), "3");  // the later value wins
    EXPECT_EQ(o.parameters.text("url"), "http://x/?q=2");
    EXPECT_TRUE(o.parameters.has("e"));
    // An empty value still counts as present, which get() tells apart from a missing name by
    // returning "" and not nullopt.
    EXPECT_EQ(o.parameters.get("e"), std::optional<std::string>(""));
    EXPECT_EQ(o.parameters.get("missing"), std::nullopt);
    EXPECT_EQ(o.parameters.text("missing", "dflt"), "dflt");

    EXPECT_TRUE(CommandLine::parse(Args{"--headless", "--frames", "1"}).headless);
    LaunchOptions level = CommandLine::parse(Args{"--level", "12", "--seed=42"});
    EXPECT_EQ(level.level, 12);
    EXPECT_EQ(level.seed, std::optional<uint64_t>(42));
    // Level 0 is a real level and -1 means none was given, so a test for "no level" must not
    // compare with 0. The seed is optional for the same reason: 0 is within its range.
    EXPECT_EQ(CommandLine::parse(Args{"--level", "0"}).seed, std::nullopt);
    LaunchOptions fromStart = CommandLine::parse(Args{"--seed", "5"});
    EXPECT_EQ(fromStart.level, -1);
    EXPECT_EQ(fromStart.seed, std::optional<uint64_t>(5));
    EXPECT_EQ(CommandLine::parse(Args{}).level, -1);
    EXPECT_TRUE(CommandLine::parse(Args{"-h"}).help);
}

TEST(CommandLine, BadArgumentsAreNamed) {
    struct Case {
        Args args;
        std::string message;
    };
    // Each row expects the first complaint for its arguments. A size is split at the 'x' before
    // the numbers are checked: "0x740" gives width "0", which is below 1, and "480x" passes the
    // width and then fails on an empty height. The headless row has valid options that are refused
    // for their combination.
    const Case cases[] = {
        {{"--frmes", "3"}, "unknown option --frmes"},
        {{"extra"}, "unexpected argument \"extra\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number from 1 to 1000000000, not \"0\""},
        {{"--frames", "3x"}, "--frames needs a whole number from 1 to 1000000000, not \"3x\""},
        {{"--frames", "-2"}, "--frames needs a whole number from 1 to 1000000000, not \"-2\""},
        {{"--size", "480"}, "--size needs WIDTHxHEIGHT, not \"480\""},
        {{"--size", "0x740"}, "--size width needs a whole number from 1 to 16384, not \"0\""},
        {{"--size", "480x"}, "--size height needs a whole number from 1 to 16384, not \"\""},
        {{"--param", "novalue"}, "--param needs NAME=VALUE, not \"novalue\""},
        {{"--param", "=v"}, "--param needs NAME=VALUE, not \"=v\""},
        {{"--screenshot="}, "--screenshot needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--screenshot", "a.png"}, "screenshots need a window; --headless draws nothing"},
        {{"--level", "-1"}, "--level needs a whole number from 0 to 1000000, not \"-1\""},
        {{"--level", "two"}, "--level needs a whole number from 0 to 1000000, not \"two\""},
        {{"--level", "3", "--seed", "x"}, "--seed needs a whole number from 0 to 9223372036854775807, not \"x\""},
    };
    for (const Case& c : cases) {
        try {
            CommandLine::parse(c.args);
            // Reached when parse returns without throwing, which would otherwise let a bad row
            // pass unnoticed.
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.args);
        } catch (const CommandLineError& e) {
            EXPECT_EQ(e.what(), c.message) << testing::PrintToString(c.args);
        }
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = CommandLine::usage();
    // The space after "--screenshot " matters: without it the search would also be satisfied by
    // "--screenshot-dir".
    for (const char* o : {"--size", "--headless", "--frames", "--screenshot ", "--screenshot-dir", "--script",
                          "--param", "--package", "--data-dir", "--settings", "--level", "--seed", "--help"}) {
        EXPECT_NE(usage.find(o), std::string::npos) << o;
    }
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
    // Element 0 is the program name, and the count of 3 includes it.
    const char* argv[] = {"zintaro", "--frames", "2"};
    EXPECT_EQ(CommandLine::parse(3, argv).frames, 2);
}

}  // namespace
}  // namespace platform::runtime

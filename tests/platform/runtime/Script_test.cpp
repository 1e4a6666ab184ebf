/*
 * Checks the text format of input scripts: one step to a line, a time in ms, a command and its
 * values. Script::parse turns the text into a list of steps or throws a ScriptError that names the
 * script and the line. Script::load does the same for a file. The expected messages are compared
 * whole, so their wording is held fixed here.
 */
#include "platform/runtime/Script.h"

#include <gtest/gtest.h>

#include "platform/runtime/KeyCodes.h"
#include "support/TempDir.h"

namespace platform::runtime {
namespace {

using Kind = ScriptStep::Kind;

TEST(Script, ParsesEveryCommandWithCommentsAndBlankLines) {
    Script s = Script::parse("# a tap and a back\n"
                             "\n"
                             "0 down 10 20   # finger down\n"
                             "16 move 10.5 21\n"
                             "32 up 11 22\n"
                             "40 hover 1 2\n"
                             "50 key 27\n"
                             "50 keydown 65\n"
                             "60 keyup 65\n"
                             "70 back\n"
                             "80 screenshot after-tap\n"
                             "85 tap playButton\n"
                             "90 quit\n",
                             "tap.script");
    // A reference into s, which has to stay alive while the steps are read.
    const auto& st = s.steps();
    // Thirteen lines give eleven steps, because the comment line and the blank one produce none.
    // The assert protects the indexing below.
    ASSERT_EQ(st.size(), 11u);
    EXPECT_EQ(st[0].kind, Kind::Down);
    // Comment and blank lines still count, so a step's line matches what an editor shows.
    EXPECT_EQ(st[0].line, 3);
    EXPECT_EQ(st[1].kind, Kind::Move);
    EXPECT_FLOAT_EQ(st[1].x, 10.5f);
    // A coordinate may be written with or without a fraction, and both are kept as floats.
    EXPECT_FLOAT_EQ(st[1].y, 21.0f);
    EXPECT_EQ(st[1].atMs, 16);
    EXPECT_EQ(st[2].kind, Kind::Up);
    EXPECT_EQ(st[3].kind, Kind::Hover);
    EXPECT_EQ(st[4].kind, Kind::Key);
    EXPECT_EQ(st[4].code, 27u);
    EXPECT_EQ(st[5].kind, Kind::KeyDown);
    EXPECT_EQ(st[6].kind, Kind::KeyUp);
    // "back" has no kind of its own: it becomes a key step carrying KEY_BACK.
    EXPECT_EQ(st[7].kind, Kind::Key);
    EXPECT_EQ(st[7].code, KEY_BACK);
    EXPECT_EQ(st[8].kind, Kind::Screenshot);
    EXPECT_EQ(st[8].name, "after-tap");
    EXPECT_EQ(st[9].kind, Kind::Tap);
    EXPECT_EQ(st[9].name, "playButton");
    EXPECT_EQ(st[10].kind, Kind::Quit);
}

TEST(Script, CellStepsNameAColumnAndARow) {
    // Two steps may share a time; just an earlier time than the step before is refused. Columns
    // and rows start at 0.
    Script s = Script::parse("100 cell 3 4\n100 cell 0 0\n", "cells.script");
    ASSERT_EQ(s.steps().size(), 2u);
    EXPECT_EQ(s.steps()[0].kind, Kind::Cell);
    EXPECT_EQ(s.steps()[0].col, 3);
    EXPECT_EQ(s.steps()[0].row, 4);
    EXPECT_EQ(s.steps()[1].col, 0);
    EXPECT_EQ(s.steps()[1].row, 0);
}

TEST(Script, BadLinesNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"soon down 1 2", "script s line 1: \"soon\" is not a time in ms"},
        {"-5 down 1 2", "script s line 1: \"-5\" is not a time in ms"},
        {"10 up 1 2\n5 down 1 2", "script s line 2: time 5 is earlier than the step before"},
        {"10", "script s line 1: a command is missing after the time"},
        {"10 swipe 1 2", "script s line 1: unknown command \"swipe\""},
        {"10 tap 1 2", "script s line 1: \"tap\" takes 1 value(s)"},
        {"10 tap", "script s line 1: \"tap\" takes 1 value(s)"},
        {"10 down 1", "script s line 1: \"down\" takes 2 value(s)"},
        {"10 down a b", "script s line 1: \"a b\" is not a point"},
        {"10 down nan 1", "script s line 1: \"nan 1\" is not a point"},
        {"10 key esc", "script s line 1: \"esc\" is not a key code"},
        {"10 quit now", "script s line 1: \"quit\" takes 0 value(s)"},
        {"10 screenshot ../up", "script s line 1: \"../up\" is not a plain file name"},
        {"10 screenshot ..", "script s line 1: \"..\" is not a plain file name"},
        {"10 cell 3", "script s line 1: \"cell\" takes 2 value(s)"},
        {"10 cell -1 2", "script s line 1: \"-1 2\" is not a board cell (column and row, whole numbers from 0)"},
        {"10 cell 1.5 2", "script s line 1: \"1.5 2\" is not a board cell (column and row, whole numbers from 0)"},
        {"10 cell a 2", "script s line 1: \"a 2\" is not a board cell (column and row, whole numbers from 0)"},
    };
    for (const Case& c : cases) {
        try {
            Script::parse(c.text, "s");
            // A script that parses without an exception ends up here, so a row cannot pass by
            // being accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(Script, LoadsAFileAndNamesAMissingOne) {
    testsupport::TempDir dir;
    auto path = dir.write("a.script", "0 back\n");
    EXPECT_EQ(Script::load(path.string()).steps().size(), 1u);
    // A file that cannot be found gives the same exception type as a bad line, so callers need a
    // single handler for both.
    EXPECT_THROW(Script::load((dir / "none.script").string()), ScriptError);
}

}  // namespace
}  // namespace platform::runtime

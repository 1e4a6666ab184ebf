#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/native/StandinOutcome.h"
#include "platform/native/StandinScript.h"
#include "platform/native/StandinStore.h"
#include "platform/native/Standins.h"
#include "support/StandinRig.h"
#include "support/TempDir.h"

using platform::data::Value;
using platform::native::StandinOutcome;
using platform::native::StandinScript;
using platform::native::StandinStore;
using Kind = StandinOutcome::Kind;
namespace fs = std::filesystem;

TEST(StandinOutcome, ParsesEveryFormAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool valid;
        Kind kind;
        std::string detail;
        int64_t delay;
    };
    // A delay must be a whole number that is not negative, and words are matched with their case,
    // so "OK" is refused. "fail" with no text, with or without the colon, gets the detail
    // "failed".
    const Case cases[] = {
        {"ok", true, Kind::Ok, "", 0},
        {"fail:card declined", true, Kind::Fail, "card declined", 0},
        {"fail", true, Kind::Fail, "failed", 0},
        {"fail:", true, Kind::Fail, "failed", 0},
        {"delay:1500", true, Kind::Delay, "", 1500},
        {"delay:0", true, Kind::Delay, "", 0},
        {"never", true, Kind::Never, "", 0},
        {"duplicate", true, Kind::Duplicate, "", 0},
        {"cancel", true, Kind::Cancel, "", 0},
        {"delay:-5", false, Kind::Ok, "", 0},
        {"delay:1.5", false, Kind::Ok, "", 0},
        {"delay:", false, Kind::Ok, "", 0},
        {"OK", false, Kind::Ok, "", 0},
        {"", false, Kind::Ok, "", 0},
        {"sometimes", false, Kind::Ok, "", 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = StandinOutcome::parse(c.text, &error);
        ASSERT_EQ(bool(o), c.valid) << c.text;
        // A refused text has no outcome to look into, so the loop moves on before the fields below
        // are read.
        if (!o) {
            EXPECT_NE(error.find(c.text), std::string::npos) << "the error names the text: " << error;
            continue;
        }
        EXPECT_EQ(o->kind, c.kind) << c.text;
        EXPECT_EQ(o->text, c.detail) << c.text;
        EXPECT_EQ(o->delayMs, c.delay) << c.text;
        // Both sides are optionals, so this also fails if the printed form can't be parsed. "fail"
        // needn't print as it was written, but must parse back to the same detail, "failed".
        EXPECT_EQ(StandinOutcome::parse(o->toString()), o) << "round trip of " << c.text;
    }
}

// The purchase list has two entries, so the first call fails, the second is delayed, and the third
// gets the delay of 20 again. A single text acts like a list of one.
TEST(StandinScript, ListsAreUsedInTurnAndTheLastEntryRepeats) {
    StandinScript s = StandinScript::parse(
        R"({"billing": {"purchase": ["fail:declined", "delay:20"], "consume": "never", "fetchDelayMs": 250}})", "t.json");
    EXPECT_EQ(s.next("billing", "purchase").kind, Kind::Fail);
    EXPECT_EQ(s.next("billing", "purchase").kind, Kind::Delay);
    EXPECT_EQ(s.next("billing", "purchase").delayMs, 20);
    EXPECT_EQ(s.next("billing", "consume").kind, Kind::Never);
    EXPECT_EQ(s.next("billing", "consume").kind, Kind::Never);
    EXPECT_EQ(s.next("billing", "loadInventory").kind, Kind::Ok) << "no entry answers ok";
    EXPECT_EQ(s.number("billing", "fetchDelayMs", 1), 250);
    // There is no "ads" section, so the caller's fallback of 7 comes back.
    EXPECT_EQ(s.number("ads", "fetchDelayMs", 7), 7);
}

// A fault costs only the entry it is in: a bad "consume" falls back to ok while "purchase" beside
// it still works. One bad element drops its whole list, as with ["ok", 3].
TEST(StandinScript, ABadFileOrEntryIsLoggedAndLeftOut) {
    struct Case {
        const char* json;
        const char* logged;
        Kind purchase;
    };
    const Case cases[] = {
        {"not json", "t.json is not a JSON object", Kind::Ok},
        {"[1,2]", "t.json is not a JSON object", Kind::Ok},
        {R"({"billing": "ok"})", "\"billing\" is not an object", Kind::Ok},
        {R"({"billing": {"consume": "maybe", "purchase": "never"}})", "\"billing.consume\" is skipped", Kind::Never},
        {R"({"billing": {"consume": ["ok", 3], "purchase": "cancel"}})", "\"billing.consume\" is skipped", Kind::Cancel},
        {R"({"billing": {"consume": [], "purchase": "never"}})", "\"billing.consume\" is skipped", Kind::Never},
    };
    for (const auto& c : cases) {
        platform::log::Capture log;
        StandinScript s = StandinScript::parse(c.json, "t.json");
        EXPECT_TRUE(log.contains(c.logged)) << c.json;
        EXPECT_EQ(s.next("billing", "consume").kind, Kind::Ok) << c.json;
        EXPECT_EQ(s.next("billing", "purchase").kind, c.purchase) << c.json;
    }
}

// Covers the round trip of a state file, then files that can't be used: cut-off JSON, and valid
// JSON that is a list or a text where an object is needed. Each must load as empty state and be
// moved away with its content unchanged.
TEST(StandinStore, WritesWholeFilesAndMovesADamagedOneAside) {
    testsupport::StandinRig rig;
    StandinStore store((rig.dir() / "standins").string());
    EXPECT_TRUE(store.load("billing").asMap().empty()) << "no file: empty state";
    ASSERT_TRUE(store.save("billing", Value::map({{"owned", Value::list({1, 2})}})));
    EXPECT_EQ(store.load("billing")["owned"].size(), 2u);
    for (const auto& e : fs::directory_iterator(rig.dir() / "standins"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file is left";

    const std::vector<std::string> damaged = {"{\"owned\": [1,", "[1,2,3]", "\"text\""};
    for (const auto& text : damaged) {
        rig.dir().write("standins/billing.json", text);
        platform::log::Capture log;
        EXPECT_TRUE(store.load("billing").asMap().empty()) << text;
        EXPECT_TRUE(log.contains("billing.json")) << "the log names the file";
        EXPECT_FALSE(fs::exists(rig.dir() / "standins/billing.json"));
        bool kept = false;
        // Looks for a file set aside that holds exactly the text written above, then removes it so
        // that it can't be counted for a later round.
        for (const auto& e : fs::directory_iterator(rig.dir() / "standins"))
            if (e.path().filename().string().rfind("billing.json.damaged-", 0) == 0 &&
                testsupport::readFile(e.path()) == text) {
                kept = true;
                fs::remove(e.path());
            }
        EXPECT_TRUE(kept) << "the damaged file is kept aside: " << text;
    }
}

// An answer must never run inside the call that asks for it, so callers can finish their own work
// first. The table gives the running total after one turn and again after 100 ms.
TEST(Standins, AnswersComeOnALaterTurnAsTheOutcomeSays) {
    testsupport::StandinRig rig;
    struct Case {
        const char* outcome;
        int afterTurn;    // answers seen after one turn
        int afterDelay;   // answers seen once 100 ms have passed
    };
    // "duplicate" gives two answers in the same turn. "delay:50" shows 0 after the turn and 1 once
    // 100 ms have passed, and for the others the second count shows that nothing more arrives.
    const Case cases[] = {{"ok", 1, 1}, {"fail:x", 1, 1}, {"cancel", 1, 1}, {"duplicate", 2, 2},
                          {"delay:50", 0, 1}, {"never", 0, 0}};
    for (const auto& c : cases) {
        int answers = 0;
        rig.hub().answer(*StandinOutcome::parse(c.outcome), [&] { ++answers; });
        EXPECT_EQ(answers, 0) << c.outcome << ": never inside the call";
        rig.loop().runTurn();
        EXPECT_EQ(answers, c.afterTurn) << c.outcome;
        rig.advance(100);
        EXPECT_EQ(answers, c.afterDelay) << c.outcome;
    }
}

// Covers an answer due on the next turn and one waiting on a delay. Both are dropped with the old
// hub, since their callbacks may refer to objects that went with it.
TEST(Standins, NothingIsAnsweredOnceTheHubIsGone) {
    testsupport::StandinRig rig;
    int answers = 0;
    rig.hub().answer(StandinOutcome{}, [&] { ++answers; });
    rig.hub().answer(*StandinOutcome::parse("delay:10"), [&] { ++answers; });
    rig.restart();
    // Goes well past the 10 ms delay, so an answer that had survived the restart would have been
    // counted by now.
    rig.advance(50);
    EXPECT_EQ(answers, 0);
}

TEST(Standins, ReadsItsScriptFromTheDataFolder) {
    testsupport::StandinRig rig;
    // The script is written after the rig was built, so the restart is what makes the hub read it.
    // "ads" has no entry and so counts as supported.
    rig.dir().write("standins.json", R"({"billing": {"supported": "fail"}})");
    rig.restart();
    EXPECT_FALSE(rig.hub().supported("billing"));
    EXPECT_TRUE(rig.hub().supported("ads"));
    EXPECT_FALSE(rig.hub().supported("billing")) << "asked once, kept";
}

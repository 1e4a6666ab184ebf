/*
 * Checks how Settings turns a JSON object into keys with text values, and how a package file and
 * an optional override file combine into one set. Parsing is tried on strings held in the test,
 * loading on files written to a temporary directory. Failures are judged by the exact start of
 * their message, and a missing package file by the line it leaves in the log. Masking is checked
 * last: it changes what describe() prints and leaves text() as it was.
 */
#include "platform/runtime/Settings.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace platform::runtime {
namespace {

TEST(Settings, ReadsTextsNumbersAndFlagsAsTextAndNullAsAbsent) {
    // Five keys go in and size() must be 4, because the null entry counts as absent and not as an
    // empty text.
    Settings s = Settings::parse(R"({"url": "https://a.example/x", "count": 3, "ratio": 0.5, "on": true, "gone": null})",
                                 "settings.json");
    EXPECT_EQ(s.text("url"), "https://a.example/x");
    EXPECT_EQ(s.text("count"), "3");
    EXPECT_EQ(s.text("ratio"), "0.5");
    EXPECT_EQ(s.text("on"), "true");
    EXPECT_FALSE(s.has("gone"));
    EXPECT_EQ(s.text("gone", "default"), "default");
    EXPECT_EQ(s.get("missing"), std::nullopt);
    EXPECT_EQ(s.size(), 4u);
}

TEST(Settings, TheOverrideFileReplacesOnlyItsOwnKeys) {
    testsupport::TempDir dir;
    // tenantKey is present but empty here, so the override has to replace an existing key as well
    // as add the new key extra.
    auto package = dir.write("package/settings.json", R"({"adAppId": "app-1", "tenantKey": "", "verifyUrl": "https://v"})");
    auto mine = dir.write("mine.json", R"({"tenantKey": "t-secret", "extra": "x"})");
    Settings s = Settings::loadWithOverride(package.string(), mine.string());
    EXPECT_EQ(s.text("adAppId"), "app-1");
    EXPECT_EQ(s.text("tenantKey"), "t-secret");
    EXPECT_EQ(s.text("verifyUrl"), "https://v");
    EXPECT_EQ(s.text("extra"), "x");

    // An empty override path means that no override is wanted. A path that is given but cannot be
    // read is an error, as a later test shows.
    Settings packageOnly = Settings::loadWithOverride(package.string(), "");
    EXPECT_EQ(packageOnly.text("tenantKey"), "");
}

TEST(Settings, BrokenFilesAreClearErrorsNamingTheFile) {
    testsupport::TempDir dir;
    struct Case {
        std::string text;
        std::string start;
    };
    const Case cases[] = {
        {"{\"a\": ", " is not valid JSON: "},
        {"[1, 2]", " must hold a JSON object of key/value pairs"},
        {"{\"a\": {\"b\": 1}}", ": the value of \"a\" must be a text, number or flag"},
    };
    for (const Case& c : cases) {
        auto path = dir.write("broken.json", c.text);
        try {
            // The package file none.json does not exist, which loading tolerates, so the error can
            // only come from the override file.
            Settings::loadWithOverride((dir / "none.json").string(), path.string());
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SettingsError& e) {
            // rfind with position 0 matches only at the very start, which makes this a prefix
            // test. The end of the message, where the JSON parser may add its own words, stays
            // free.
            EXPECT_EQ(std::string(e.what()).rfind("settings file " + path.string() + c.start, 0), 0u) << e.what();
        }
    }
    try {
        Settings::loadWithOverride((dir / "none.json").string(), (dir / "missing.json").string());
        ADD_FAILURE() << "a missing override file was accepted";
    } catch (const SettingsError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read settings file " + (dir / "missing.json").string());
    }
}

TEST(Settings, AMissingPackageFileMeansDefaultsWithALogLine) {
    testsupport::TempDir dir;
    // The capture has to exist before the load, or the log line would be written before anyone
    // listens.
    log::Capture capture;
    Settings s = Settings::loadWithOverride((dir / "settings.json").string(), "");
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(capture.contains("no settings file"));
}

TEST(Settings, SecretsNeverShowTheirValue) {
    Settings s = Settings::parse(R"({"userToken": "tok-123", "empty": "", "url": "https://u"})", "s.json");
    s.markSecret("userToken");
    s.markSecret("empty");
    EXPECT_TRUE(s.isSecret("userToken"));
    EXPECT_EQ(s.describe("userToken"), "userToken (secret, set)");
    EXPECT_EQ(s.describe("empty"), "empty (secret, empty)");
    EXPECT_EQ(s.describe("url"), "url=https://u");
    EXPECT_EQ(s.describe("nothing"), "nothing (not set)");
    EXPECT_EQ(s.text("userToken"), "tok-123");  // the program itself still reads it
}

}  // namespace
}  // namespace platform::runtime

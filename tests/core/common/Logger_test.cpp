/*
 * Log lines are compared with the exact text a capture receives, and error reports are followed
 * through their three outcomes: silence, a callback and an exception. The error settings are
 * static and outlive a test, so they are put back at the end.
 */
#include "core/common/logger/ErrorLog.h"
#include "core/common/logger/Logger.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

using core::common::logger::ErrorLog;
using core::common::logger::Logger;

TEST(Logger, JoinsArgumentsWithCommasAfterThePrefix) {
    struct Case {
        std::string expected;
        std::function<void()> call;
    };
    // Without arguments the prefix stands alone with its trailing blanks. A null pointer prints as
    // "null", and 1e21 in exponent form.
    const std::vector<Case> cases = {
        {"4: Log :  progress,0.5,time,12", [] { Logger::log("progress", 0.5, "time", 12); }},
        {"4: Log :  ", [] { Logger::log(); }},
        {"4: Log :  true,null,-3,1e+21,text", [] { Logger::log(true, nullptr, -3, 1e21, platform::data::Value("text")); }},
    };
    for (const Case& c : cases) {
        platform::log::Capture capture;
        c.call();
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].text, c.expected);
    }
}

TEST(Logger, TraceWritesTheLineUnprefixed) {
    platform::log::Capture capture;
    Logger::trace("All modules already initialized");
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].text, "All modules already initialized");
    EXPECT_EQ(capture.entries()[0].channel, Logger::CHANNEL);
}

TEST(ErrorLog, DefaultsAreSilentDebugModeThrowsCallbackReceives) {
    EXPECT_NO_THROW(ErrorLog::add("quiet"));

    std::string received;
    ErrorLog::callback = [&](const std::string& text) { received = text; };
    ErrorLog::add("reported");
    // A search and not a comparison, since the callback's text may hold more than the message.
    EXPECT_NE(received.find("reported"), std::string::npos);

    ErrorLog::debugMode = true;
    try {
        ErrorLog::add("raised");
        ADD_FAILURE() << "no error";
    } catch (const core::common::api::Error& e) {
        EXPECT_STREQ(e.what(), "raised");
        EXPECT_EQ(e.errorID(), 0);
    }
    // The callback refers to a local string, so leaving it set would let a later report write to a
    // dead variable.
    ErrorLog::debugMode = false;
    ErrorLog::callback = nullptr;
}

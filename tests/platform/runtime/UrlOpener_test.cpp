/*
 * Checks which addresses UrlOpener accepts, and how it starts an outside program for them and
 * reports failures. Refusals and programs that cannot start come back at once through the return
 * value and the error text. A program that starts but then fails is noticed later, through the
 * main LoopQueue, so that test has to run the queue itself.
 */
#include "platform/runtime/UrlOpener.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::runtime {
namespace {

TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://play.example.com/store?id=1", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::isWebUrl(c.url), c.ok) << c.url;
}

TEST(UrlOpener, RunsTheProgramWithTheAddressAsOneArgumentAndReapsIt) {
    LoopQueue queue;
    // The queue must be the main one before open() is called, since the end of the program is
    // reported through it.
    LoopQueue::setMain(&queue);
    log::Capture capture;
    std::string error;
    // `false` ignores its argument and fails: the failure is logged when it ends.
    UrlOpener opener("false");
    ASSERT_TRUE(opener.open("https://example.com/path?token=abc", &error)) << error;
    EXPECT_TRUE(capture.contains("opening a web address on example.com with false"));
    EXPECT_FALSE(capture.contains("token=abc"));
    // Waits for the program to end, at most 2000 turns with a pause of one millisecond each, so a
    // lost report fails the test after a few seconds and does not hang it.
    for (int i = 0; i < 2000 && !capture.contains("could not open the address"); ++i) {
        queue.runTurn();
        ::usleep(1000);
    }
    EXPECT_TRUE(capture.contains("could not open the address"));
    // The queue is a local of this test, so the main pointer is cleared before the queue is
    // destroyed.
    LoopQueue::setMain(nullptr);
}

TEST(UrlOpener, RefusalsAndMissingProgramsAreReported) {
    std::string error;
    EXPECT_FALSE(UrlOpener("true").open("file:///etc/passwd", &error));
    EXPECT_EQ(error, "refused to open \"file:///etc/passwd\": only http and https addresses are opened");
    EXPECT_FALSE(UrlOpener("zintaro-no-such-program").open("https://example.com", &error));
    EXPECT_EQ(error.rfind("cannot start zintaro-no-such-program: ", 0), 0u) << error;
}

}  // namespace
}  // namespace platform::runtime

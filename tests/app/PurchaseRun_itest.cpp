// The built game run headless on a data folder where the desktop store holds
// a pack bought before and one bought elsewhere, and a come-back notification
// fell due while the game was closed; purchases are verified by a loopback
// service. Each pack is granted once, the bought-elsewhere one is verified,
// the notification re-arms the come-back pair, and a second run grants nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "platform/data/Value.h"
#include "platform/runtime/Clock.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

using platform::data::Value;
namespace fs = std::filesystem;

namespace {

using testsupport::ofType;

}  // namespace

// Everything passes through files: the test seeds the data folder, runs the game on it twice and
// reads back the event files and the JSON the game left there. The second run starts from what the
// first one wrote, so nothing may touch the data folder between the two.
TEST(PurchaseRun, PacksAreGrantedOnceVerifiedAndTheComeBackPairReArmed) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    // The service answers on its own threads, so posts is only touched under this mutex. Both are
    // declared before the service because its handler holds them by reference, and locals are
    // destroyed in reverse order.
    std::mutex lock;
    std::vector<Value> posts;
    testsupport::LoopbackHttpServer service([&](httplib::Server& s) {
        s.Post("/verify", [&](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> g(lock);
                posts.push_back(Value::parse(req.body));
            }
            res.set_content(R"({"status_code":0,"result":{"inventory_updated":true}})", "application/json");
        });
    });
    testsupport::TempDir tmp("zintaro-purchase-run");
    const fs::path data = tmp / "data";
    tmp.write("data/standins/billing.json", R"({"owned": [{"productId": "zintaro_coinpack_01"}],
                                               "incoming": [{"productId": "zintaro_coinpack_03"}]})");
    // Read once, before the game starts, and used twice: 60000 ms earlier is the notification's
    // due time, and the re-armed times are measured against it at the end of the first run.
    const int64_t now = platform::runtime::SystemWallClock::instance().nowEpochMs();
    tmp.write("data/standins/notifications.json",
              R"({"pending": [{"id": 5561, "fireAt": )" + std::to_string(now - 60000) +
                  R"(, "texts": ["Zintaro back into the jungle!", "Zintaro back into the jungle!", ""], "extra": {"id": 5561}}]})");
    const fs::path settings = tmp.write("settings.json", Value::map({{"webService.userAuthToken", "user-token"},
                                                                     {"webService.saldorKey", "tenant"},
                                                                     {"webService.verificationService", service.url("/verify")}})
                                                             .dump());
    auto run = [&](const char* name) {
        // Events and log are named after the run, so the second run's events are read apart from
        // the first's, while data and settings stay shared.
        const fs::path events = tmp / (std::string(name) + ".events");
        auto o = testsupport::runGame({"--headless", "--frames", "300", "--package", ZINTARO_PACKAGE_DIR, "--data-dir",
                                       data.string(), "--settings", settings.string(), "--events", events.string()},
                                      tmp, std::string(name) + ".log", {"DBUS_SESSION_BUS_ADDRESS"});
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a lambda that returns the events.
        EXPECT_EQ(o.status, 0) << o.output.substr(0, 4000);
        EXPECT_FALSE(o.has("user-token")) << "the token is never logged";
        EXPECT_FALSE(o.has("[error]")) << o.output.substr(0, 4000);
        return testsupport::readEvents(events);
    };

    const auto first = run("first");
    const auto granted = ofType(first, "purchase.granted");
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted[0]["product"].str(), "zintaro_coinpack_01");
    EXPECT_TRUE(granted[0]["recovered"].isTrue()) << "owned from before: found in the inventory";
    EXPECT_EQ(granted[1]["product"].str(), "zintaro_coinpack_03");
    EXPECT_FALSE(granted[1]["recovered"].isTrue()) << "bought elsewhere: arrives as a purchase";
    // The sum is 2790: the second grant's balance must already hold the first pack's coins, so a
    // lost or doubled grant shows here.
    EXPECT_EQ(granted[1]["balance"].asInt(), 190 + 100 + 2500);
    EXPECT_EQ(ofType(first, "purchase.consumed").size(), 2u);
    const auto verified = ofType(first, "purchase.verification");
    // Two grants but one verification: the recovered pack is not sent to the service.
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0]["outcome"].str(), "success");
    {
        // The inner block lets go of the mutex before the second run; held any longer, it would
        // block the handler if that run posted.
        std::lock_guard<std::mutex> g(lock);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0]["product_id"].str(), "zintaro_coinpack_03");
        EXPECT_EQ(posts[0]["user_platform_auth_token"].str(), "user-token");
    }
    const auto arrived = ofType(first, "notification.arrived");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0]["id"].asInt(), 5561);
    const auto shown = ofType(first, "notification.shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["via"].str(), "log");
    std::vector<int64_t> armed;
    for (const auto& e : ofType(first, "notification.scheduled")) armed.push_back(e["id"].asInt());
    EXPECT_EQ(armed, (std::vector<int64_t>{5561, 5562}));
    const Value pending = Value::parse(testsupport::readFile(data / "standins/notifications.json"));
    // Exactly two entries: the one that fell due was replaced, not kept beside its successor.
    ASSERT_EQ(pending["pending"].size(), 2u);
    // 86400000 ms is one day, so the seeded time of now - 60000 could not pass.
    for (const auto& p : pending["pending"].asList()) EXPECT_GT(p["fireAt"].asInt(), now + 86400000) << "days ahead";
    const Value store = Value::parse(testsupport::readFile(data / "standins/billing.json"));
    EXPECT_EQ(store["owned"].size(), 0u);
    EXPECT_EQ(store["incoming"].size(), 0u);

    const auto second = run("second");
    EXPECT_TRUE(ofType(second, "purchase.granted").empty());
    EXPECT_TRUE(ofType(second, "notification.arrived").empty());
    std::lock_guard<std::mutex> g(lock);
    // posts gathers over both runs, so a count still at 1 means the second run sent nothing.
    EXPECT_EQ(posts.size(), 1u);
}

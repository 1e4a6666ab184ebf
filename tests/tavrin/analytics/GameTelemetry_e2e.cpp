// The built game run twice on one data folder: first with the telemetry
// server down (the events stay on disk), then with it up (they arrive, once).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/data/Value.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

std::vector<Value> analyticsEvents(const fs::path& file) {
    std::vector<Value> out;
    for (Value& v : testsupport::readEvents(file))
        if (v["type"].str().rfind("analytics.", 0) == 0) out.push_back(std::move(v));
    return out;
}

std::vector<std::string> eventFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().filename() != "UserId.txt" && e.path().filename() != "DeviceId.txt")
            names.push_back(e.path().filename().string());
    return names;
}

TEST(GameTelemetry, EventsOfARunWithoutTheServerArriveInTheNextRunOnce) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    testsupport::TempDir tmp{"zintaro-telemetry"};
    testsupport::LoopbackHttpServer collector;
    collector.stop();
    const std::string settings =
        tmp.write("settings.json", "{\"SecureTavrinServerUrl\": \"" + collector.url("/") + "\", \"TelemetryTimeoutMs\": 2000}")
            .string();
    auto run = [&](const std::string& name) {
        const std::string events = (tmp / (name + ".events")).string();
        testsupport::GameOutcome o = testsupport::runGame({"--headless", "--frames", "150", "--data-dir", (tmp / "data").string(),
                                                           "--settings", settings, "--events", events},
                                                          tmp, name + ".log");
        EXPECT_EQ(o.status, 0) << o.output.substr(0, 3000);
        return analyticsEvents(events);
    };

    const std::vector<Value> down = run("down");
    std::vector<std::string> firstIds;
    for (const auto& e : down)
        if (e["type"].str() == "analytics.queued") firstIds.push_back(e["id"].str());
    ASSERT_FALSE(firstIds.empty());
    for (const auto& e : down) {
        if (e["type"].str() == "analytics.sent") {
            EXPECT_EQ(e["result"].str(), "error") << e.dump();
        }
    }
    EXPECT_EQ(eventFiles(tmp / "data" / "AnalyticsEvents").size(), firstIds.size());
    EXPECT_TRUE(collector.requests().empty());

    collector.restart();
    const std::vector<Value> up = run("up");
    std::multiset<std::string> delivered;
    for (const auto& e : up)
        if (e["type"].str() == "analytics.sent" && e["result"].str() == "complete")
            for (const auto& id : e["ids"].asList()) delivered.insert(id.str());
    for (const auto& id : firstIds) EXPECT_EQ(delivered.count(id), 1u) << id;
    // What the collector took, by event id: each event of both runs once.
    std::map<std::string, int> taken;
    for (const auto& r : collector.requests()) {
        if (r.status < 200 || r.status >= 300 || r.method != "POST") continue;
        const Value body = Value::parse(r.body);
        if (body.has("eventId")) ++taken[body["eventId"].str()];
        for (const auto& m : body["eventMessages"].asList()) ++taken[m["eventId"].str()];
    }
    for (const auto& e : up)
        if (e["type"].str() == "analytics.queued") firstIds.push_back(e["id"].str());
    for (const auto& id : firstIds) EXPECT_EQ(taken[id], 1) << id;
    EXPECT_TRUE(eventFiles(tmp / "data" / "AnalyticsEvents").empty());
    // The run's lines, for the record.
    for (const char* name : {"down", "up"}) {
        std::ostringstream quoted;
        for (const auto& e : (std::string(name) == "down" ? down : up)) quoted << e.dump() << "\n";
        std::cout << name << ":\n" << quoted.str();
    }
}

}  // namespace

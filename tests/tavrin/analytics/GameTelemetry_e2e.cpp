// The built game run on one data folder: first with the telemetry server
// down (the events stay on disk), then with a telemetry URL in the clear
// (analytics off, the events still on disk), then with the server up (they
// arrive, once).
#include <gtest/gtest.h>

#include <algorithm>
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
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GameTelemetry, EventsOfARunWithoutTheServerArriveInTheNextRunOnce) {
    if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    testsupport::TempDir tmp{"zintaro-telemetry"};
    testsupport::LoopbackHttpServer collector;
    collector.stop();
    // The transfers advance on the game's loop: a loop held up by loading on a
    // busy machine must not time out a batch the collector already took (it
    // would go again, and arrive twice). The server that is down refuses at once.
    const std::string settings =
        tmp.write("settings.json", "{\"SecureTavrinServerUrl\": \"" + collector.url("/") + "\", \"TelemetryTimeoutMs\": 10000}")
            .string();
    std::string output;
    auto run = [&](const std::string& name, const std::string& settingsFile) {
        const std::string events = (tmp / (name + ".events")).string();
        testsupport::GameOutcome o = testsupport::runGame({"--headless", "--frames", "150", "--data-dir", (tmp / "data").string(),
                                                           "--settings", settingsFile, "--events", events},
                                                          tmp, name + ".log");
        EXPECT_EQ(o.status, 0) << o.output.substr(0, 3000);
        output = o.output;
        return analyticsEvents(events);
    };

    const std::vector<Value> down = run("down", settings);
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

    // A telemetry URL in the clear turns analytics off for the run: one error
    // line names the setting, and the stored events wait on disk.
    const std::vector<std::string> stored = eventFiles(tmp / "data" / "AnalyticsEvents");
    const std::string clear = tmp.write("clear.json", R"({"SecureTavrinServerUrl": "http://telemetry.example.org/"})").string();
    EXPECT_TRUE(run("clear", clear).empty());
    const std::string line = "[error] analytics: analytics is off: the setting SecureTavrinServerUrl is refused";
    size_t lines = 0;
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << output.substr(0, 3000);
    EXPECT_EQ(eventFiles(tmp / "data" / "AnalyticsEvents"), stored);

    collector.restart();
    const std::vector<Value> up = run("up", settings);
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

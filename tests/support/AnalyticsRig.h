#pragma once
// The tracking SDK's test bench: a manual clock (runtime and wall clock), a
// loop on it installed as the main loop, a data folder as the app's storage
// folder, the zone UTC, the SDK's --events lines and log lines collected, and
// the SDK reset when the rig goes away.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "support/TempDir.h"
#include "tavrin/analytics/sdk/api/IEventSender.h"

namespace testsupport {

class AnalyticsRig {
public:
    // 2026-03-01 12:00:00 UTC
    static constexpr int64_t EPOCH_START = 1772366400000;

    AnalyticsRig();
    ~AnalyticsRig();
    AnalyticsRig(const AnalyticsRig&) = delete;
    AnalyticsRig& operator=(const AnalyticsRig&) = delete;

    platform::runtime::ManualClock& clock() { return _clock; }
    platform::runtime::LoopQueue& loop() { return _loop; }
    const TempDir& dir() const { return _dir; }
    std::filesystem::path eventsFolder() const { return _dir.path() / "AnalyticsEvents"; }
    platform::log::Capture& log() { return *_log; }

    // Runs turns until nothing is posted (timers are not waited for).
    void settle();
    // Moves the clock on by `ms` in steps of `step` ms, running a turn after each.
    void advance(int64_t ms, int64_t step = 100);

    // The --events lines the SDK wrote: {"type": ..., fields...}.
    const std::vector<platform::data::Value>& events() const { return _events; }
    std::vector<platform::data::Value> events(std::string_view type) const;
    void clearEvents() { _events.clear(); }

    // Files of the working folder (names), sorted.
    std::vector<std::string> storedFiles() const;

private:
    TempDir _dir;
    std::optional<std::string> _oldZone;
    platform::runtime::ManualClock _clock;
    platform::runtime::LoopQueue _loop;
    std::unique_ptr<platform::log::Capture> _log;
    std::vector<platform::data::Value> _events;
};

// An event sender that records every request and answers from a script on a
// later turn ("complete" when the script is empty); with hold() the answers
// wait until answer() is called.
class ScriptedSender : public tavrin::analytics::sdk::api::IEventSender {
public:
    struct Request {
        std::string kind;  // "track", "batch", "ping"
        std::vector<std::string> ids;
        std::vector<std::string> names;
        std::vector<std::string> sentTimes;
        Callback callback;
    };

    explicit ScriptedSender(platform::runtime::LoopQueue& loop) : _loop(loop) {}

    void send(const tavrin::analytics::sdk::EventMessagePtr& message, Callback callback = {}) override;
    void sendBatch(const tavrin::analytics::sdk::EventMessageBatchPtr& batch, Callback callback = {}) override;
    void sendPing(Callback callback = {}) override;

    // Results for the next requests, in order (pings included).
    void script(std::vector<std::string> results) { _script.assign(results.begin(), results.end()); }
    void hold(bool on = true) { _hold = on; }
    // Answers the oldest held request.
    void answer(const std::string& result);
    size_t held() const { return _held.size(); }
    // The ids of the held requests not answered yet.
    std::vector<std::string> inFlightIds() const;
    // A send throws this error (once per entry) before anything is recorded.
    std::function<void(const Request&)> beforeSend;

    const std::vector<Request>& requests() const { return _requests; }
    // "track:A", "batch:A,B", "ping"
    std::vector<std::string> log() const;
    void clear() { _requests.clear(); }

private:
    void file(Request r);

    platform::runtime::LoopQueue& _loop;
    std::deque<std::string> _script;
    bool _hold = false;
    std::deque<std::pair<size_t, Callback>> _held;
    std::vector<Request> _requests;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace testsupport

/*
 * Puts the tracking SDK on a clock and loop that a test moves by hand, and stands in for its
 * sender. The rig installs process-wide pointers to its own members on construction and takes them
 * back on destruction, so two rigs must not overlap. The sender records a request first, then
 * either holds its callback for answer() or posts a scripted result to the loop. Posted results
 * arrive only when the test runs the loop, through settle() or advance().
 */
#include "AnalyticsRig.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "tavrin/analytics/sdk/Events.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"

namespace testsupport {

using tavrin::analytics::sdk::Events;
using tavrin::analytics::sdk::impl::Trace;
using tavrin::analytics::sdk::impl::filesystem::DeviceFileSystem;

AnalyticsRig::AnalyticsRig() : _dir("zintaro-analytics"), _clock(0, EPOCH_START), _loop(&_clock) {
    // The old zone is copied before setenv replaces it; an empty _oldZone means TZ was not set at
    // all, and the destructor then unsets it.
    if (const char* zone = std::getenv("TZ")) _oldZone = zone;
    setenv("TZ", "UTC0", 1);
    tzset();
    // State left by an earlier user of the SDK goes before the new clock, loop and storage folder
    // are installed.
    Events::reset();
    platform::runtime::setClock(&_clock);
    platform::runtime::setWallClock(&_clock);
    platform::runtime::LoopQueue::setMain(&_loop);
    DeviceFileSystem::setApplicationStorageDirectory(_dir.path());
    _log = std::make_unique<platform::log::Capture>();
    // The sink captures this and appends to _events, so the destructor has to clear it before the
    // members go.
    Trace::setSink([this](std::string_view type, const platform::data::Dict& fields) {
        platform::data::Value line = platform::data::Value::map({{"type", std::string(type)}});
        for (const auto& [k, v] : fields) line[k] = v;
        _events.push_back(std::move(line));
    });
}

AnalyticsRig::~AnalyticsRig() {
    // The SDK is reset first, while the clock, loop, sink and storage folder it was running on are
    // still in place.
    Events::reset();
    Trace::setSink({});
    _log.reset();
    DeviceFileSystem::setApplicationStorageDirectory({});
    platform::runtime::LoopQueue::setMain(nullptr);
    platform::runtime::setClock(nullptr);
    platform::runtime::setWallClock(nullptr);
    if (_oldZone)
        setenv("TZ", _oldZone->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

void AnalyticsRig::settle() { _loop.drain(); }

void AnalyticsRig::advance(int64_t ms, int64_t step) {
    // The last step is cut to what remains: 250 ms in steps of 100 moves the clock by 100, 100 and
    // 50, with a turn after each. step must be above zero or the loop does not end; with ms at
    // zero only the drain runs.
    for (int64_t done = 0; done < ms; done += step) {
        _clock.advance(std::min(step, ms - done));
        _loop.runTurn();
    }
    _loop.drain();
}

std::vector<platform::data::Value> AnalyticsRig::events(std::string_view type) const {
    std::vector<platform::data::Value> out;
    for (const auto& e : _events)
        if (e["type"].str() == type) out.push_back(e);
    return out;
}

std::vector<std::string> AnalyticsRig::storedFiles() const {
    std::vector<std::string> names;
    // With the error code a folder that does not exist yet gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(eventsFolder(), ec))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ScriptedSender::file(Request r) {
    // The hook runs before the request is stored or a script entry is used, so a throw from it
    // leaves both untouched.
    if (beforeSend) beforeSend(r);
    // The callback is copied here because the next line moves the request away.
    Callback cb = r.callback;
    _requests.push_back(std::move(r));
    if (_hold) {
        // The index ties the callback to its recorded request for inFlightIds(). A request without
        // a callback is recorded but not held, and holding uses up no script entry.
        if (cb) _held.emplace_back(_requests.size() - 1, cb);
        return;
    }
    std::string result = "complete";
    if (!_script.empty()) {
        result = _script.front();
        _script.pop_front();
    }
    if (!cb) return;
    // The posted answer may outlive the sender; once _alive is gone the weak pointer has expired
    // and the callback is not called.
    std::weak_ptr<bool> alive = _alive;
    _loop.post([alive, cb, result] {
        if (!alive.expired()) cb(result);
    });
}

void ScriptedSender::answer(const std::string& result) {
    if (_held.empty()) return;
    Callback cb = std::move(_held.front().second);
    // The entry is removed before the callback runs, so a callback that sends or answers again
    // finds the queue already up to date. The call is direct, not posted to the loop.
    _held.pop_front();
    cb(result);
}

void ScriptedSender::send(const tavrin::analytics::sdk::EventMessagePtr& m, Callback callback) {
    using tavrin::analytics::sdk::impl::exceptions::EventCorruptedException;
    if (!m || !m->eventId || !m->eventName)
        throw EventCorruptedException(EventCorruptedException::MESSAGE_EMPTY, 0, m ? m->eventId : std::nullopt);
    Request r{"track", {*m->eventId}, {*m->eventName}, {m->sentTime.value_or("")}, std::move(callback)};
    file(std::move(r));
}

void ScriptedSender::sendBatch(const tavrin::analytics::sdk::EventMessageBatchPtr& batch, Callback callback) {
    using tavrin::analytics::sdk::impl::exceptions::EventCorruptedException;
    if (!batch || batch->empty()) throw EventCorruptedException(EventCorruptedException::BATCH_EMPTY);
    Request r{"batch", {}, {}, {}, std::move(callback)};
    for (const auto& m : *batch->eventMessages) {
        // A missing value is stored as an empty text, so the three lists stay the same length and
        // one index means one message.
        r.ids.push_back(m->eventId.value_or(""));
        r.names.push_back(m->eventName.value_or(""));
        r.sentTimes.push_back(m->sentTime.value_or(""));
    }
    file(std::move(r));
}

void ScriptedSender::sendPing(Callback callback) { file(Request{"ping", {}, {}, {}, std::move(callback)}); }

std::vector<std::string> ScriptedSender::inFlightIds() const {
    std::vector<std::string> ids;
    for (const auto& [index, cb] : _held)
        for (const auto& id : _requests[index].ids) ids.push_back(id);
    return ids;
}

std::vector<std::string> ScriptedSender::log() const {
    std::vector<std::string> out;
    for (const auto& r : _requests) {
        std::string line = r.kind;
        if (!r.names.empty()) {
            line += ":";
            for (size_t i = 0; i < r.names.size(); ++i) line += (i ? "," : "") + r.names[i];
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace testsupport

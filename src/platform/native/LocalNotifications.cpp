/*
 * Keeps scheduled notifications in a saved list and fires each once the wall clock has reached its
 * time. schedule() and cancel() edit the list, but nothing fires until registerForNotifications()
 * is called. That call first delivers what was already due as OPENED, then installs a loop poller
 * that fires the rest as RECEIVED. Both ways end in fire(), which shows the notification and sends
 * the events.
 */
#include "platform/native/LocalNotifications.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/native/DesktopNotifier.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Clock.h"

namespace platform::native {
namespace {
using data::Dict;
using data::List;
using data::Value;
constexpr const char* LOG = "standin";
}  // namespace

bool LocalNotifications::isSupported(Standins& hub) { return hub.supported(NAME); }

LocalNotifications::LocalNotifications(Standins& hub) : _hub(hub) { _hub.record(NAME, "create"); }

LocalNotifications::~LocalNotifications() {
    // The loop holds the poller's callback, so it has to be taken out before this object goes.
    if (_poller) _hub.loop().removePoller(_poller);
}

void LocalNotifications::ensureLoaded() {
    if (_loaded) return;
    _loaded = true;
    const Value state = _hub.store().load(STATE, [](Value& s, std::vector<std::string>& faults) {
        // Only id and fireAt are required; missing texts or a non-object extra are tolerated
        // below.
        StandinStore::keepRecords(
            s, "pending",
            [](const Value& r) {
                if (!r.isMap()) return "is not an object";
                if (!r["id"].isNumber()) return "has no numeric id";
                if (!r["fireAt"].isNumber()) return "has no numeric fireAt";
                return "";
            },
            faults);
    });
    for (const Value& r : state["pending"].asList()) {
        Pending p;
        p.id = r["id"].asInt();
        p.fireAt = r["fireAt"].asInt();
        for (const auto& t : r["texts"].asList()) p.texts.push_back(t.asString());
        p.extra = r["extra"].isMap() ? r["extra"] : Value(Dict());
        _pending.push_back(std::move(p));
    }
}

bool LocalNotifications::save() {
    List list;
    for (const auto& p : _pending) {
        List texts;
        for (const auto& t : p.texts) texts.emplace_back(t);
        list.push_back(Value::map({{"id", p.id}, {"fireAt", p.fireAt}, {"texts", Value(std::move(texts))}, {"extra", p.extra}}));
    }
    return _hub.store().save(STATE, Value::map({{"pending", Value(std::move(list))}}));
}

void LocalNotifications::registerForNotifications() {
    _hub.record(NAME, "register");
    ensureLoaded();
    // A repeated call must not deliver the missed ones twice.
    if (_registered) return;
    _registered = true;
    // What fell due while the game was closed comes first, as opened from it.
    const int64_t now = runtime::wallClock().nowEpochMs();
    // Only ids are kept, because an entry may be cancelled before its turn comes; each is looked
    // up again and skipped if gone.
    std::vector<int64_t> missed;
    for (const auto& p : _pending)
        if (p.fireAt <= now) missed.push_back(p.id);
    _hub.later([this, missed] {
        for (int64_t id : missed) {
            auto it = std::find_if(_pending.begin(), _pending.end(), [id](const Pending& p) { return p.id == id; });
            if (it == _pending.end()) continue;
            Pending p = *it;
            // Removed and saved before firing, so the next start does not deliver it again.
            _pending.erase(it);
            save();
            fire(p, OPENED);
        }
        std::weak_ptr<bool> alive = _alive;
        // Added after the missed ones are delivered; an earlier poll would send them as RECEIVED.
        if (!_poller)
            _poller = _hub.loop().addPoller([this, alive] {
                if (!alive.expired()) poll();
            });
    });
}

void LocalNotifications::setBadgeNumber(int number) {
    _hub.record(NAME, "setBadgeNumber " + std::to_string(number));
    _badge = number;
}

void LocalNotifications::schedule(int64_t id, int64_t fireAtEpochMs, const std::string& first,
                                  const std::string& second, const std::string& third, const Value& extra) {
    _hub.record(NAME, "schedule " + std::to_string(id) + " " + std::to_string(fireAtEpochMs));
    ensureLoaded();
    // One entry per id: scheduling 7 again replaces the earlier 7.
    std::erase_if(_pending, [id](const Pending& p) { return p.id == id; });
    _pending.push_back(Pending{id, fireAtEpochMs, {first, second, third}, extra.isMap() ? extra : Value(Dict())});
    save();
}

void LocalNotifications::cancel(int64_t id) {
    _hub.record(NAME, "cancel " + std::to_string(id));
    ensureLoaded();
    // An unknown id removes nothing and so causes no write.
    if (std::erase_if(_pending, [id](const Pending& p) { return p.id == id; })) save();
}

int64_t LocalNotifications::fireTimeIn(double seconds) const {
    // Rounds to the nearest millisecond: 1.5 seconds adds 1500, 0.0016 adds 2.
    return runtime::wallClock().nowEpochMs() + int64_t(std::llround(seconds * 1000));
}

std::vector<LocalNotifications::Pending> LocalNotifications::pending() {
    ensureLoaded();
    return _pending;
}

// The minimum is searched afresh on each pass, as a handler may have changed the list. With now at
// 1000 and entries at 1100, 900 and 1000, it fires 900, then 1000, and stops at 1100.
void LocalNotifications::poll() {
    const int64_t now = runtime::wallClock().nowEpochMs();
    // Due in time order; each is taken off before it fires (its handler may schedule again).
    while (true) {
        auto it = std::min_element(_pending.begin(), _pending.end(),
                                   [](const Pending& a, const Pending& b) { return a.fireAt < b.fireAt; });
        if (it == _pending.end() || it->fireAt > now) return;
        Pending p = *it;
        _pending.erase(it);
        save();
        fire(p, RECEIVED);
    }
}

// Returns how the notification was shown. With no bus, or after a refusal, the text goes to the
// log. Only the first two texts are displayed, and missing ones count as empty.
std::string LocalNotifications::present(const Pending& p) {
    const std::string title = p.texts.size() > 0 ? p.texts[0] : std::string();
    const std::string body = p.texts.size() > 1 ? p.texts[1] : std::string();
    std::string error;
    if (DesktopNotifier::available()) {
        if (DesktopNotifier::show(title, body, &error)) return "desktop";
        log::warning(LOG, "the desktop did not show notification " + std::to_string(p.id) + " (" + error + ")");
    }
    log::info(LOG, "notification " + std::to_string(p.id) + ": " + title + " - " + body);
    return "log";
}

// p must not refer into _pending, since handlers may change that list; callers pass a copy. A set
// _presenter replaces present() entirely, and SHOWN goes out before the OPENED or RECEIVED event.
void LocalNotifications::fire(const Pending& p, std::string_view type) {
    _hub.record(NAME, "fire " + std::to_string(p.id));
    const std::string via = _presenter ? _presenter(p) : present(p);
    dispatchEventWith(SHOWN, false, Value::map({{"id", p.id}, {"via", via}}));
    dispatchEventWith(type, false, Value::map({{"extra", p.extra}}));
}

}  // namespace platform::native

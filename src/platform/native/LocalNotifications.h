#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::native {

class Standins;

// The desktop's local notifications. Pending ones live in
// `standins/notifications.json` as {"pending": [{id, fireAt (epoch ms),
// texts: [first, second, third], extra: {...}}...]} and fire on the wall clock
// while the game runs (RECEIVED); one that fell due while the game was closed
// fires once the game has registered for notifications (OPENED). A fired
// notification is shown through libnotify when a session bus is set, else as
// a log line (the first text as the title, the second as the body), and SHOWN
// says which. Events carry {extra} (SHOWN: {id, via: "desktop" or "log"}).
class LocalNotifications : public events::EventDispatcher {
public:
    static constexpr std::string_view NAME = "notifications";
    static constexpr const char* STATE = "notifications";
    static constexpr std::string_view RECEIVED = "notifications.received";
    static constexpr std::string_view OPENED = "notifications.opened";
    static constexpr std::string_view SHOWN = "notifications.shown";

    struct Pending {
        int64_t id = 0;
        int64_t fireAt = 0;
        std::vector<std::string> texts;
        data::Value extra;
    };
    // How a fired notification reaches the player; answers "desktop" or "log".
    using Presenter = std::function<std::string(const Pending&)>;

    static bool isSupported(Standins& hub);
    explicit LocalNotifications(Standins& hub);
    ~LocalNotifications() override;

    void registerForNotifications();
    bool registered() const { return _registered; }
    void setBadgeNumber(int number);
    int badgeNumber() const { return _badge; }
    // Replaces a pending notification of the same id.
    void schedule(int64_t id, int64_t fireAtEpochMs, const std::string& first, const std::string& second,
                  const std::string& third, const data::Value& extra);
    void cancel(int64_t id);
    // The fire time `seconds` from now (epoch ms, to the nearest millisecond).
    int64_t fireTimeIn(double seconds) const;

    std::vector<Pending> pending();
    void setPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    // libnotify on a session bus, else a log line.
    static std::string present(const Pending& notification);

private:
    void ensureLoaded();
    bool save();
    void poll();
    void fire(const Pending& p, std::string_view type);

    Standins& _hub;
    bool _loaded = false;
    bool _registered = false;
    int _badge = 0;
    std::vector<Pending> _pending;
    Presenter _presenter;
    runtime::LoopQueue::Token _poller = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform::native

/*
 * Defines the event object that dispatchers hand to listeners. The type text selects the
 * listeners, the payload travels with it, and two flags let a listener cut the dispatch short. The
 * same object passes through every dispatcher the event reaches, so a change one listener makes to
 * the payload or flags is seen by those called later.
 */
#pragma once
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace platform::events {

class EventDispatcher;

// A scene event: a type text, a bubbles flag and a data payload. Events from
// dispatchEventWith come from a reusable pool and are cleared after dispatch,
// so a listener keeps no reference to the event it is handed.
class Event {
public:
    // Types are compared as text, so these constants are shared spellings and not a closed set;
    // other strings dispatch the same way.
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view SELECT = "select";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CONTEXT3D_CREATE = "context3DCreate";
    static constexpr std::string_view ROOT_CREATED = "rootCreated";
    static constexpr std::string_view IO_ERROR = "ioError";
    static constexpr std::string_view SECURITY_ERROR = "securityError";
    static constexpr std::string_view PROGRESS = "progress";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";

    explicit Event(std::string_view type = {}, bool bubbles = false, data::Value data = {});
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    const data::Value& data() const { return _data; }
    data::Value& data() { return _data; }
    void setData(data::Value d) { _data = std::move(d); }

    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // The remaining listeners on the current object still run; only the step to the next parent is
    // dropped.
    void stopPropagation() { _stopsPropagation = true; }
    // Sets both flags, because the bubbling loop tests just the first and the listener loop just
    // the second.
    void stopImmediatePropagation() {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return _stopsPropagation; }
    bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

    // Clears the event for reuse.
    void reset(std::string_view type, bool bubbles = false, data::Value data = {});

    // The reusable pool behind dispatchEventWith.
    static Event* fromPool(std::string_view type, bool bubbles = false, data::Value data = {});
    // Takes ownership of the event, so the caller must not use it afterwards; null is ignored.
    static void toPool(Event* event);
    static size_t poolSize();

private:
    // The dispatcher writes the target fields directly, as there is no public setter for them.
    friend class EventDispatcher;
    // An owned copy, so the event does not depend on the lifetime of the text passed in.
    std::string _type;
    bool _bubbles = false;
    data::Value _data;
    // Null until the first dispatch, which fills it; it then stays the same while _currentTarget
    // follows each object whose listeners are called.
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

}  // namespace platform::events

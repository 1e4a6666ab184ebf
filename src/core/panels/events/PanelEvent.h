#pragma once
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace core::panels::events {

// What the panel manager and the panels announce about a panel: its opening,
// its close (by the panel when its hide transition has ended, then by the
// manager once it has taken the panel away) and the Escape close of a dialog.
// The name is also the event's data (a text), for listeners that read data.
class PanelEvent : public platform::events::Event {
public:
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSE_ESC = "closeEsc";
    static constexpr std::string_view SHOW = "show";
    static constexpr std::string_view HIDE = "hide";

    explicit PanelEvent(std::string_view type, std::string name = {}, std::string topic = {})
        : Event(type, false, platform::data::Value(name)), _name(std::move(name)), _topic(std::move(topic)) {}

    const std::string& name() const { return _name; }
    const std::string& topic() const { return _topic; }

    // The panel name an event carries: a PanelEvent's name, else its data text.
    static std::string nameOf(const platform::events::Event& event) {
        if (auto* p = dynamic_cast<const PanelEvent*>(&event)) return p->name();
        return event.data().str();
    }

private:
    std::string _name;
    std::string _topic;
};

}  // namespace core::panels::events

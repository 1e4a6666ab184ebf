#pragma once
// The play-automation event file (`--events FILE`): one JSON object per line,
// {"t": ms, "type": TYPE, ...fields}, where t is the runtime clock's
// milliseconds since the file was opened (the start of the run). Any part of
// the game may emit; with no file open, emit does nothing.
//
// Types so far: "boot.progress" {value}, "boot.done" {ms}; "app.state"
// {state}, "panel.shown" / "panel.hidden" {panel}, "level.started" {level},
// "level.ended" {level, reason, score, stars} come with the screens that
// raise them. Purchases: "purchase.requested" {product}, "purchase.completed"
// {product, recovered}, "purchase.rejected" {product, reason},
// "purchase.granted" {product, coins, balance, recovered} (after its save),
// "purchase.consumed" {product}, "purchase.failed" {product, reason},
// "purchase.verification" {product, outcome}. Ads: "ad.requested"
// {placement, shown}, "ad.event" {event, placement} (event: the mediator event's type). Notifications:
// "notification.scheduled" {id, fireAt}, "notification.cancelled" {id},
// "notification.arrived" {id}, "notification.shown" {id, via}. Economy:
// "purse" {coins, lives} once the game data is loaded and after every save of
// it. Links: "link.open" {url} for each link handed to the browser.
// A new type is simply a new emit call with its own fields.
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace platform::runtime {

class PlayEvents {
public:
    // Opens (truncates) the file; false with `error` naming it when it cannot be written.
    static bool open(const std::string& path, std::string* error = nullptr);
    static void close();
    static bool isOpen();
    // Writes one line and flushes it, so a run that ends abruptly keeps what it wrote.
    static void emit(std::string_view type, const data::Dict& fields = {});
};

}  // namespace platform::runtime

/*
 * Runs a piece of work, records how it ended and tells the completion listeners. execute and
 * cancel both set the status before signalCompletion, so a listener that reads it sees the
 * outcome.
 */
#include "tavrin/analytics/sdk/impl/background/BackgroundAction.h"

#include "platform/events/Event.h"

namespace tavrin::analytics::sdk::impl::background {

using impl::model::AsyncStatus;
using platform::events::Event;

void BackgroundAction::execute() {
    // With no work, as after destroy, the status stays as it was and no listener is called.
    if (!_work) return;
    try {
        _work();
        _status = &AsyncStatus::Completed();
    } catch (...) {
        _exception = std::current_exception();
        _status = &AsyncStatus::Exception();
    }
    signalCompletion();
}

void BackgroundAction::cancel() {
    _status = &AsyncStatus::Canceled();
    signalCompletion();
}

void BackgroundAction::destroy() {
    for (const auto& key : _listeners) removeEventListener(Event::COMPLETE, key);
    _listeners.clear();
    _work = nullptr;
}

platform::events::ListenerKey BackgroundAction::addCompleteListener(platform::events::Listener fn) {
    platform::events::ListenerKey key = addEventListener(Event::COMPLETE, std::move(fn));
    _listeners.push_back(key);
    // signalCompletion also empties the list, so a late listener is called here and then dropped.
    if (_status != &AsyncStatus::Started()) signalCompletion();
    return key;
}

void BackgroundAction::signalCompletion() {
    dispatchEventWith(Event::COMPLETE);
    for (const auto& key : _listeners) removeEventListener(Event::COMPLETE, key);
    _listeners.clear();
}

}  // namespace tavrin::analytics::sdk::impl::background

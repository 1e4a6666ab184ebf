/*
 * Turns messages, batches and pings into HTTP requests and passes each answer back. The send
 * methods check their input and call request(), which creates one HttpClient per request and keeps
 * it in _requests until answered() takes it out. An answer is logged and traced, then goes to this
 * sender's listeners and last to the request's callback. Input that fails the check throws before
 * a request exists, so its callback is not called.
 */
#include "tavrin/analytics/sdk/impl/HttpEventSender.h"

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"

namespace tavrin::analytics::sdk::impl {

using exceptions::EventCorruptedException;

HttpEventSender::HttpEventSender(std::string baseAddress) : _baseAddress(std::move(baseAddress)) {}

HttpEventSender::~HttpEventSender() {
    // Requests still in flight are dropped unanswered.
    for (auto& [raw, r] : _requests) r.client->removeEventListeners();
    _requests.clear();
}

void HttpEventSender::checkMessage(const EventMessagePtr& message) {
    // The null test comes first because the others read through the pointer.
    if (!message || !message->eventId || !message->eventName)
        throw EventCorruptedException(EventCorruptedException::MESSAGE_EMPTY, 0,
                                      message ? message->eventId : std::nullopt);
}

void HttpEventSender::checkBatch(const EventMessageBatchPtr& batch) {
    if (!batch || batch->empty()) throw EventCorruptedException(EventCorruptedException::BATCH_EMPTY);
}

std::string HttpEventSender::describe(const std::vector<EventMessagePtr>& messages) {
    std::string text = std::to_string(messages.size()) + (messages.size() == 1 ? " event (" : " events (");
    for (size_t i = 0; i < messages.size(); ++i) {
        if (i) text += ", ";
        // A null message or one without a name still takes a place in the list, so the names match
        // the count.
        text += messages[i] && messages[i]->eventName ? *messages[i]->eventName : std::string("no name");
    }
    return text + ")";
}

void HttpEventSender::send(const EventMessagePtr& message, Callback callback) {
    checkMessage(message);
    request(REQUEST_TRACK_URI, message->toJsonText(), true, {message}, std::move(callback));
}

void HttpEventSender::sendBatch(const EventMessageBatchPtr& batch, Callback callback) {
    checkBatch(batch);
    request(REQUEST_BATCH_URI, batch->toJsonText(), true, *batch->eventMessages, std::move(callback));
}

void HttpEventSender::sendPing(Callback callback) { request(REQUEST_PING_URI, {}, false, {}, std::move(callback)); }

void HttpEventSender::request(const char* path, const std::string& body, bool post,
                              const std::vector<EventMessagePtr>& messages, Callback callback) {
    auto client = std::make_shared<HttpClient>(_baseAddress + path);
    Request r{client, std::move(callback), path, {}};
    // A missing id is stored as null, which keeps the ids in the order and number of the messages.
    for (const EventMessagePtr& m : messages) r.ids.push_back(m && m->eventId ? platform::data::Value(*m->eventId) : nullptr);
    // The listeners capture this raw pointer, which is also the map key. A shared pointer there
    // would make the client own itself through its listeners.
    HttpClient* raw = client.get();
    // Must come before load(): the map keeps the client alive, and answered() ignores a client it
    // does not find.
    _requests.emplace(raw, std::move(r));
    for (const char* type : {HttpClient::COMPLETE, HttpClient::SERVER_DECLINE, HttpClient::ERROR})
        client->addEventListener(type, platform::events::ListenerKey::of(this), [this, raw](platform::events::Event&) {
            answered(raw);
        });
    // Pings are not logged when sent, but their answers are.
    if (post)
        platform::log::info(Trace::LOG, logName() + " => sendMessage :: " + path + " " + describe(messages) + ", " +
                                            std::to_string(body.size()) + " bytes");
    client->load(body, post);
}

void HttpEventSender::answered(HttpClient* raw) {
    auto it = _requests.find(raw);
    if (it == _requests.end()) return;
    // The entry leaves the map before anyone is told, so listeners and the callback may start new
    // requests and inFlight() no longer counts this one. The local r keeps the client alive to the
    // end of the method.
    Request r = std::move(it->second);
    _requests.erase(it);
    r.client->removeListenersOf(this);
    const std::string result = r.client->result();
    const int status = r.client->status();
    platform::log::info(Trace::LOG, logName() + " => answer :: " + r.path + " " + result + " (status " +
                                        std::to_string(status) + ")");
    if (Trace::active())
        Trace::emit(Trace::SENT, {{"path", r.path}, {"ids", platform::data::Value(r.ids)}, {"result", result}, {"status", status}});
    // Listeners hear the result before the callback does.
    dispatchEventWith(result, false, platform::data::Value::map({{"status", status}}));
    if (r.callback) r.callback(result);
}

}  // namespace tavrin::analytics::sdk::impl

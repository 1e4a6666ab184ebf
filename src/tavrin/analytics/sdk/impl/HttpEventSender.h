#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tavrin/analytics/sdk/api/IEventSender.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"

namespace tavrin::analytics::sdk::impl {

// The telemetry protocol: POST base + "api/event/track" with one message,
// POST base + "api/event/batch" with a batch, GET base + "api/event/ping".
// The base is a prefix and the path is appended to it as text. Each request
// reports one result to its callback and to this sender's listeners (event
// type = the result text). Log lines name the event names, their count and
// the body's size, never the body.
class HttpEventSender : public api::IEventSender {
public:
    static constexpr const char* REQUEST_TRACK_URI = "api/event/track";
    static constexpr const char* REQUEST_BATCH_URI = "api/event/batch";
    static constexpr const char* REQUEST_PING_URI = "api/event/ping";

    explicit HttpEventSender(std::string baseAddress);
    ~HttpEventSender() override;

    void send(const EventMessagePtr& message, Callback callback = {}) override;
    void sendBatch(const EventMessageBatchPtr& batch, Callback callback = {}) override;
    void sendPing(Callback callback = {}) override;

    const std::string& baseAddress() const { return _baseAddress; }
    size_t inFlight() const { return _requests.size(); }

    static void checkMessage(const EventMessagePtr& message);
    static void checkBatch(const EventMessageBatchPtr& batch);
    // "3 events (PageView, BeginSession, PageView)"
    static std::string describe(const std::vector<EventMessagePtr>& messages);

protected:
    virtual std::string logName() const { return "HttpEventSender"; }

private:
    struct Request {
        std::shared_ptr<HttpClient> client;
        Callback callback;
        std::string path;
        platform::data::List ids;
    };
    void request(const char* path, const std::string& body, bool post, const std::vector<EventMessagePtr>& messages,
                 Callback callback);
    void answered(HttpClient* client);

    std::string _baseAddress;
    std::map<HttpClient*, Request> _requests;
};

}  // namespace tavrin::analytics::sdk::impl

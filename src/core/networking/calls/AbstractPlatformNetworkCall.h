#pragma once
#include "core/networking/calls/AbstractNetworkCall.h"
#include "platform/net/HttpClient.h"

namespace core::networking::calls {

// A call sent over HTTP, with a JSON body or URL variables, to the platform's
// common web service: base URL "/" tenant key "/" method path. Its answer is
// the platform's wrapped envelope, unwrapped into a PlatformCallResult (a
// BatchCallResult for "Misc/BatchExecute") and signature-tested when the call
// names signed fields. A failure on the way completes the call with a record
// that carries the failure's code (99999, 1000, 1001, 1002, 1003, 1004, or the
// number of a request that could not be started) and logs a line naming the
// method. The request is written once: no failure sends it again.
class AbstractPlatformNetworkCall : public AbstractNetworkCall {
public:
    // The number a request gets when it cannot be started (the URL is not one
    // the transport sends).
    static constexpr int REQUEST_NOT_STARTED = 3;
    // The most of an answer that is read; a longer one ends the call with 1000.
    static constexpr size_t MAX_ANSWER_BYTES = platform::net::HttpRequest::DEFAULT_MAX_BODY_BYTES;

    // The code and note of a request that failed on the way: 1002 for TLS;
    // 1001 for a time-out after the request was written (outcome unknown);
    // 1004 for the rest, a connection lost before any answer included.
    static std::pair<int, std::string> failureOf(const platform::net::HttpError& error);

    using AbstractNetworkCall::AbstractNetworkCall;
    ~AbstractPlatformNetworkCall() override;

    void destroy() override;

    // The fields of every item of a Result list, in order, as the answer
    // signature reads them: null as "null" (which the signature skips), an
    // absent member as "undefined" (which it does not). Not a list: empty.
    static platform::data::List listFields(const platform::data::Value& result, std::initializer_list<const char*> names);
    static platform::data::List objectFields(const platform::data::Value& object, std::initializer_list<const char*> names);

    // A text argument of a call: none is sent as null.
    using Text = std::optional<std::string>;
    static platform::data::Value text(const Text& t) { return t ? platform::data::Value(*t) : platform::data::Value(); }

    // The values the request signature covers, in order.
    platform::data::List& signParams() { return _signParams; }
    // The URL of the request: base "/" percent-encoded tenant key "/" method path.
    std::string requestUrl() const;

    // The record of an answer text as this call reads it: unwrapped (the
    // first member whose value is an object is the envelope), no envelope
    // giving ErrorCode 1000, then the signature test.
    CallResultPtr parseAnswer(const std::string& text);
    // Tests the record's signature when this call names signed fields for its
    // Result; a missing or wrong one sets ErrorCode 501.
    void checkSignature(entities::PlatformCallResult& record);

protected:
    void executeInternal() override;
    CallResultPtr processData(const std::optional<std::string>& answer) override;
    // The answer fields the answer signature covers, given the Result; empty: no test.
    virtual platform::data::List signatureKeys(const platform::data::Value& result) const;
    // Sets the parameter to the service key's value; an absent key removes it.
    void setFromService(std::string_view param, const char* key);
    // Ends the call unsent or after a transport failure: the event, then a
    // record carrying the code.
    void failWith(std::string_view eventType, int code, const std::string& note);
    // Signs the call: ts = the server clock now ("startServerTime" plus the
    // app clock) appended to signParams, sign = their salted signature.
    // Without "startServerTime" neither ts nor anything signed is added
    // besides the existing values.
    void sign();

    platform::data::List _signParams;

private:
    std::optional<size_t> _signBase;
    void cancelRequest();

    platform::net::HttpClient::Token _request = 0;
    platform::net::HttpClient* _client = nullptr;
    int _status = 0;
    bool _answerCut = false;
};

}  // namespace core::networking::calls

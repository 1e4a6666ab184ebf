/*
 * Sends a call to the common service over HTTP and turns whatever comes back into a result record.
 * executeInternal checks the URL, builds the request and registers handlers; a finished response
 * goes through onCallComplete to processData, parseAnswer and checkSignature, while a failure goes
 * through failureOf to failWith. _request and _client name the request under way and must be
 * cleared before completion, since destroy() cancels what they still name. _status and _answerCut
 * carry facts about the response from the handlers to processData. sign() stamps and signs the
 * parameters, so it has to run before the request is built from them.
 */
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

#include <cmath>
#include <cstdlib>

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/NetworkTransport.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/ServiceParams.h"
#include "platform/log/Log.h"
#include "util/PercentCoding.h"

namespace core::networking::calls {

using platform::data::Dict;
using platform::data::List;
using platform::data::Value;

namespace {

constexpr const char* NO_URL_NOTE = "Platform Call cannot be executed, saldorCommonService is NULL";

// A call that was given no parameter record behaves like one whose record lacks the key.
std::optional<std::string> setting(const std::shared_ptr<ServiceParams>& params, const char* key) {
    return params ? params->getData(key) : std::nullopt;
}

}  // namespace

// Covers a call freed without destroy(), whose request would otherwise go on with nobody to
// receive it.
AbstractPlatformNetworkCall::~AbstractPlatformNetworkCall() { cancelRequest(); }

// Request id 0 means nothing is under way, so repeated calls do nothing. The cancel goes to the
// client that sent the request, even when another one has been installed since.
void AbstractPlatformNetworkCall::cancelRequest() {
    if (_request && _client) _client->cancel(_request);
    _request = 0;
    _client = nullptr;
}

void AbstractPlatformNetworkCall::destroy() {
    cancelRequest();
    AbstractNetworkCall::destroy();
}

// The tenant key is encoded but the method name is not, so its slash stays a path separator:
// "Security/TransactionUniqIdCreate" adds two path segments. Without a tenant key the segment is
// the text "null".
std::string AbstractPlatformNetworkCall::requestUrl() const {
    const std::string base = setting(_serviceParams, ServiceParams::SALDOR_COMMON_SERVICE).value_or("");
    const std::string tenant = setting(_serviceParams, ServiceParams::SALDOR_KEY).value_or("null");
    return base + "/" + util::PercentCoding::encodeComponent(tenant) + "/" + executeMethodName();
}

void AbstractPlatformNetworkCall::failWith(std::string_view eventType, int code, const std::string& note) {
    raise(eventType, Value::map({{"callId", id()}, {"errorCode", code}, {"errorNote", note}}));
    // A listener of the event may already have stopped or destroyed the call; then no second
    // result is made.
    if (!live()) return;
    auto record = std::make_shared<entities::PlatformCallResult>();
    record->ErrorCode = code;
    record->ErrorMessage = note;
    finishCall(record);
}

void AbstractPlatformNetworkCall::executeInternal() {
    // A call that fails before sending completes inside this method and releases its in-flight
    // hold, so a local owner is needed until the return.
    auto keep = weak_from_this().lock();
    // Body and URL variables; a later pair of a name wins.
    Dict body;
    Dict vars;
    for (const auto& [name, value] : params()) {
        body.set(name, value);
        // The two forms differ for null: the JSON body keeps it as null, while a URL variable
        // becomes empty text.
        vars.set(name, value.isNull() ? Value("") : value);
    }
    platform::net::HttpFields query;
    for (const auto& [name, value] : vars) query.emplace_back(name, NetworkManagerUtil::textOf(value));
    const std::string encoded = platform::net::HttpClient::buildUrl("", query);
    // Counts the parameters in their URL form for both request methods, less the one separator
    // character in front. It is set before the checks below, so a call that is refused there has a
    // count too.
    _bytesSent = int64_t(encoded.empty() ? 0 : encoded.size() - 1);

    const auto base = setting(_serviceParams, ServiceParams::SALDOR_COMMON_SERVICE);
    std::string why;
    if (!base || !NetworkTransport::usableServiceUrl(*base, &why)) {
        // Absent, or not a URL the client may send secrets to: never sent.
        const std::string note = base ? "Platform Call cannot be executed, " + why : NO_URL_NOTE;
        platform::log::error("net", "NETWORK ERROR: " + note);
        failWith(NetworkManagerEvent::NETWORK_ERROR, ServiceErrorCodes::NO_SERVICE_URL, note);
        return;
    }
    platform::net::HttpRequest request;
    request.url = requestUrl();
    // Checked on the assembled URL, because the method name enters it unencoded and could bring in
    // such characters itself.
    if (!NetworkTransport::sendableUrl(request.url)) {
        const std::string note = "the request URL holds blanks or control characters";
        platform::log::error("net", "NETWORK ERROR: Platform Call cannot be executed -- " + note);
        failWith(NetworkManagerEvent::NETWORK_ERROR, REQUEST_NOT_STARTED, note);
        return;
    }
    // Any method text other than exactly "GET" is sent as a POST. A GET carries its parameters in
    // the query, a POST as a JSON object in the body.
    request.method = requestMethod() == "GET" ? platform::net::HttpRequest::Method::Get : platform::net::HttpRequest::Method::Post;
    request.headers.emplace_back("Content-Type", "application/json");
    if (request.method == platform::net::HttpRequest::Method::Get)
        request.query = std::move(query);
    else
        request.body = Value(std::move(body)).dump();
    request.maxBodyBytes = MAX_ANSWER_BYTES;
    request.timeoutMs = NetworkTransport::DEFAULT_REQUEST_TIMEOUT_MS;
    if (auto t = setting(_serviceParams, ServiceParams::REQUEST_TIMEOUT_MS)) {
        const long long ms = std::strtoll(t->c_str(), nullptr, 10);
        // Only a positive number replaces the default: "5000" gives 5000 ms, while "0", "-1" or
        // "abc" (read as 0) keep 180000.
        if (ms > 0) request.timeoutMs = ms;
    }

    std::weak_ptr<INetworkCall> weak = weak_from_this();
    // The handlers reach the call through a weak pointer, so a request does not prolong its life,
    // and events that arrive after it has ended are dropped.
    auto self = [weak]() { return std::static_pointer_cast<AbstractPlatformNetworkCall>(weak.lock()); };
    platform::net::HttpHandlers handlers;
    handlers.onStatus = [self](int status, const platform::net::HttpFields&) {
        auto call = self();
        if (!call || !call->live()) return;
        call->_status = status;
        // Only raises the event; the call goes on to wait for the body, whose envelope may carry a
        // more exact error code. processData settles the final code.
        if (status != 0 && status != 200)
            call->raise(NetworkManagerEvent::CONNECTION_LOST,
                        Value::map({{"status", "HTTP status " + std::to_string(status)},
                                    {"errorCode", ServiceErrorCodes::HTTP_STATUS}}));
    };
    handlers.onComplete = [self](const platform::net::HttpResponse& response) {
        auto call = self();
        if (!call || !call->live()) return;
        // The request is over, so it is forgotten before completion; otherwise the destroy() at
        // the end of completion would cancel it.
        call->_request = 0;
        call->_client = nullptr;
        // Both facts must be stored before onCallComplete, because processData reads them.
        call->_status = response.status;
        call->_answerCut = response.bodyCut;
        call->onCallComplete(response.body);
    };
    handlers.onError = [self](const platform::net::HttpError& error) {
        auto call = self();
        if (!call || !call->live()) return;
        call->_request = 0;
        call->_client = nullptr;
        const auto [code, note] = failureOf(error);
        platform::log::warning("net", "NETWORK ERROR: " + call->id() + " -- " + note);
        call->failWith(NetworkManagerEvent::NETWORK_ERROR, code, note);
    };
    _client = &NetworkTransport::client();
    _request = _client->send(request, std::move(handlers));
}

// The order of the tests matters: a timeout after sending also has `sent` set, so it must be
// caught before the lost-connection cases. Timed out and sent gives 1001; timed out but unsent
// gives 1004; sent with status 200 and then broken off gives 1004 with the "during the answer"
// note.
std::pair<int, std::string> AbstractPlatformNetworkCall::failureOf(const platform::net::HttpError& error) {
    if (error.kind == platform::net::HttpError::Kind::Security)
        return {ServiceErrorCodes::SECURITY_ERROR, "security error: " + error.message};
    if (error.timedOut && error.sent)
        return {ServiceErrorCodes::TIMEOUT, "timed out after the request was sent: its outcome is unknown"};
    if (error.timedOut) return {ServiceErrorCodes::IO_ERROR, "timed out before the request was sent"};
    if (error.sent && error.status == 0)
        return {ServiceErrorCodes::IO_ERROR, "io error: the connection was lost before any answer (" + error.message + ")"};
    if (error.sent)
        return {ServiceErrorCodes::IO_ERROR, "io error: the connection was lost during the answer (" + error.message + ")"};
    return {ServiceErrorCodes::IO_ERROR, "io error: " + error.message};
}

// Unlike the base version this returns a record even when no answer came: a missing answer is read
// as empty text and ends as BAD_CONNECTION.
CallResultPtr AbstractPlatformNetworkCall::processData(const std::optional<std::string>& answer) {
    // Only the start of a cut answer was kept: its envelope cannot be read.
    CallResultPtr record = parseAnswer(_answerCut ? std::string() : answer.value_or(""));
    if (_answerCut) record->ErrorMessage = "the answer is larger than " + std::to_string(MAX_ANSWER_BYTES) + " bytes";
    // A refused status never ends as success; without a readable envelope it is the status's failure.
    if (_status != 0 && _status != 200 &&
        (record->ErrorCode == ServiceErrorCodes::SUCCESS || record->ErrorCode == ServiceErrorCodes::BAD_CONNECTION)) {
        // An error that the envelope names itself is kept. Status 500 with code 101 stays 101, so
        // onCallComplete still sees the undefined session, while status 500 with code 0 or 1000
        // becomes 1003.
        record->ErrorCode = ServiceErrorCodes::HTTP_STATUS;
        record->ErrorMessage = "HTTP status " + std::to_string(_status);
    }
    return record;
}

// The envelope is the first member of the answer that is itself an object, whatever its name: in
// {"a":1,"r":{"b":2}} it is the value of "r". Members before it that are not objects are passed
// over.
CallResultPtr AbstractPlatformNetworkCall::parseAnswer(const std::string& text) {
    Value envelope;
    bool found = false;
    if (!text.empty()) {
        std::string error;
        const Value parsed = Value::parse(text, &error);
        if (!error.empty()) platform::log::debug("net", "AbstractNetworkCall - processData: JSON.decode ERROR");
        for (const auto& [name, value] : parsed.asMap()) {
            if (value.isMap()) {
                envelope = value;
                found = true;
                break;
            }
        }
    }
    // A batch call needs its own record type, so the type is chosen by method name before any
    // error is written into it.
    CallResultPtr record = id() == NetworkCallTypes::BATCH_CALL
                               ? CallResultPtr(std::make_shared<entities::BatchCallResult>(envelope))
                               : std::make_shared<entities::PlatformCallResult>(envelope);
    if (!found || envelope.asMap().empty()) {
        record->ErrorCode = ServiceErrorCodes::BAD_CONNECTION;  // no readable envelope ("{}" included)
        record->ErrorMessage = text.empty() ? "empty answer" : "no readable answer envelope";
        return record;
    }
    checkSignature(*record);
    return record;
}

// An empty list means the answer's signature is not checked. A call whose answer is signed
// overrides this with the signed values, in signing order and without the time stamp, which
// checkSignature appends.
List AbstractPlatformNetworkCall::signatureKeys(const Value&) const { return {}; }

void AbstractPlatformNetworkCall::setFromService(std::string_view param, const char* key) {
    const auto value = setting(_serviceParams, key);
    // A missing setting becomes a null value, which removes the parameter, so no stale value from
    // an earlier hand-over remains.
    setParamValue(param, value ? Value(*value) : Value());
}

// Gives one text for each name, so positions stay fixed even when fields are missing. For
// {"a":null} and the names a, b the result is "null", "undefined".
List AbstractPlatformNetworkCall::objectFields(const Value& object, std::initializer_list<const char*> names) {
    List out;
    for (const char* name : names) {
        if (!object.has(name))
            out.push_back(Value("undefined"));
        else if (object[name].isNull())
            out.push_back(Value("null"));
        else
            out.push_back(Value(NetworkManagerUtil::textOf(object[name])));
    }
    return out;
}

// Flattens the list item by item: two items and three names give six texts, the first item's three
// first.
List AbstractPlatformNetworkCall::listFields(const Value& result, std::initializer_list<const char*> names) {
    List out;
    for (const Value& item : result.asList())
        for (Value& field : objectFields(item, names)) out.push_back(std::move(field));
    return out;
}

void AbstractPlatformNetworkCall::checkSignature(entities::PlatformCallResult& record) {
    if (record.Result.isNull()) return;
    List keys = signatureKeys(record.Result);
    if (keys.empty()) return;
    // A time stamp that is not finite or does not fit int64_t becomes 0, since converting it would
    // be undefined behaviour. Fractions are cut, so 0.5 becomes 0 too, and 0 counts as missing
    // below.
    const int64_t ts = (std::isfinite(record.ts) && std::abs(record.ts) < 9e18) ? int64_t(record.ts) : 0;
    if (!record.sign || record.sign->empty() || ts == 0) {
        record.ErrorCode = ServiceErrorCodes::INVALID_SIGNATURE;
        record.ErrorMessage = "signature or timestamp is empty";
        platform::log::warning("net", "\nERROR!!! AbstractNetworkCall - processData: signature or timestamp is empty!\n");
        return;
    }
    // The time stamp goes last, in the same place where sign() puts it for requests.
    keys.push_back(Value(std::to_string(ts)));
    const std::string expected = NetworkManagerUtil::createSignature(keys, setting(_serviceParams, ServiceParams::MD_5_SIGN));
    if (expected == *record.sign) {
        platform::log::debug("net", "AbstractNetworkCall - processData: signature is OK");
    } else {
        record.ErrorCode = ServiceErrorCodes::INVALID_SIGNATURE;
        record.ErrorMessage = "invalid signature";
        platform::log::warning("net", "\nERROR!!! AbstractNetworkCall - processData: invalid signature!\n");
    }
}

// The values to sign must be in _signParams before the first signing, because its length then is
// kept as the base. With three values the first run makes four; the next cuts back to three and
// adds a new stamp, giving four again. Values added after the first signing are cut off as well.
void AbstractPlatformNetworkCall::sign() {
    // Signed once per hand-over: a second one replaces the time stamp.
    if (_signBase)
        _signParams.resize(*_signBase);
    else
        _signBase = _signParams.size();
    if (auto start = setting(_serviceParams, ServiceParams::START_SERVER_TIME)) {
        const long long startMs = std::strtoll(start->c_str(), nullptr, 10);
        // The stamp is the stored start time plus the app clock: 1000 and 250 give "1250". The
        // same text goes into the signature and the "ts" parameter, so the two agree.
        const std::string ts = std::to_string(startMs + NetworkTransport::nowMs());
        _signParams.push_back(Value(ts));
        setParamValue("ts", Value(ts));
    } else {
        // Without a start time the null removes "ts", and the signature then covers the base
        // values alone.
        setParamValue("ts", Value());
    }
    // Set last, once the signed values are complete. The signature becomes a parameter only and
    // does not enter _signParams, so it never signs itself.
    setParamValue("sign", Value(NetworkManagerUtil::createSignature(_signParams, setting(_serviceParams, ServiceParams::MD_5_SIGN))));
}

}  // namespace core::networking::calls

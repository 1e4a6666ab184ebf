/*
 * Sends one purchase record as JSON and turns the answer into an event. The constructor fixes the
 * body, execute() posts it, and the completion handler passes status and text to judge(), which
 * sets the flags on the shared result and picks the event type. end() then raises that event with
 * the result attached. A non-zero _token marks a request in flight and blocks a second one.
 */
#include "core/iap/verification/VerificationRequest.h"

#include "core/iap/events/IAPEvent.h"
#include "platform/log/Log.h"

namespace core::iap::verification {
namespace {
using events::IAPEvent;
using platform::data::Value;
constexpr const char* LOG = "iap";

// An unset field becomes a Value without content, not an empty string.
Value text(const std::optional<std::string>& v) { return v ? Value(*v) : Value(); }
}  // namespace

// `info` is copied into the result rather than moved, because the body below still reads it. The
// body becomes text here, so later changes to the record do not reach the request, though they
// show in the result, which shares the object.
VerificationRequest::VerificationRequest(std::string url, std::shared_ptr<TransactionInfo> info,
                                         platform::net::HttpClient& http)
    : _url(std::move(url)), _http(http), _result(std::make_shared<TransactionVerificationResult>(info)) {
    const TransactionInfo empty;
    // Without a record the fields are read from an empty one, which avoids going through a null
    // pointer.
    const TransactionInfo& i = info ? *info : empty;
    _body = Value::map({{"saldor_key", text(i.saldorKey)},
                        {"user_platform_auth_token", text(i.userPlatformAuthToken)},
                        {"currency_key", text(i.currencyKey)},
                        {"price", text(i.price)},
                        {"transaction_type", text(i.transactionType)},
                        {"transaction_comment", text(i.transactionComment)},
                        {"product_id", text(i.iapId)},
                        {"purchase_token", text(i.purchaseToken)},
                        {"app_package_name", text(i.appPackageName)}})
                .dump();
}

VerificationRequest::~VerificationRequest() {
    // The handlers capture `this`, so a request still in flight is cancelled before the object
    // goes; 0 means that none is running.
    if (_token) _http.cancel(_token);
}

void VerificationRequest::execute() {
    if (_token) return;
    platform::log::debug(LOG, "execute verification request");
    platform::net::HttpRequest request;
    request.method = platform::net::HttpRequest::Method::Post;
    request.url = _url;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = _body;
    request.timeoutMs = _timeoutMs;
    request.maxBodyBytes = MAX_ANSWER_BYTES;
    // _alive is owned by this object alone, so the weak pointer expires with it. Each handler
    // tests it before touching any member, which covers a call that arrives after destruction.
    std::weak_ptr<bool> alive = _alive;
    platform::net::HttpHandlers handlers;
    handlers.onComplete = [this, alive](const platform::net::HttpResponse& response) {
        if (alive.expired()) return;
        // Cleared before the event goes out, so a listener already sees running() as false and can
        // call execute() again.
        _token = 0;
        // Tested before judge(), which gets only the text and could not tell that its end is
        // absent.
        if (response.bodyCut) {
            // Only the start of the answer arrived: nothing in it can be trusted.
            platform::log::warning(LOG, "the purchase verification failed: the answer is larger than " +
                                            std::to_string(MAX_ANSWER_BYTES) + " bytes");
            _result->isVerificationSuccess = false;
            _result->isInventoryUpdated = false;
            end(std::string(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED));
            return;
        }
        const std::string type = judge(response.status, response.body, *_result);
        platform::log::info(LOG, "verification answer: status " + std::to_string(response.status) + ", success " +
                                     (_result->isVerificationSuccess ? "yes" : "no") + ", inventory updated " +
                                     (_result->isInventoryUpdated ? "yes" : "no"));
        end(type);
    };
    handlers.onError = [this, alive](const platform::net::HttpError& error) {
        if (alive.expired()) return;
        _token = 0;
        platform::log::warning(LOG, std::string("the purchase verification failed: ") +
                                        (error.timedOut ? "no answer in time" : error.message));
        end(std::string(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED));
    };
    _token = _http.send(request, std::move(handlers));
}

// For example, status 200 with {"status_code":"0","result":{"inventory_updated":1}} sets both
// flags and gives the success type. With status_code 5 the type is Unsuccess, yet
// isInventoryUpdated is still true, as the two flags are read independently.
std::string VerificationRequest::judge(int status, const std::string& body, TransactionVerificationResult& result) {
    // Reset first, so the early returns below cannot leave flags from an earlier answer.
    result.isVerificationSuccess = false;
    result.isInventoryUpdated = false;
    if (status < 200 || status > 299) return std::string(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED);
    std::string error;
    const Value answer = Value::parse(body, &error);
    if (!error.empty() || !answer.isMap() || !answer["result"].isMap())
        return std::string(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED);
    const Value& code = answer["status_code"];
    // The string has to be exactly "0": "00" counts as unsuccessful, as does a code that is
    // neither number nor string.
    result.isVerificationSuccess = (code.isNumber() && code.asNumber() == 0) || (code.isString() && code.str() == "0");
    const Value& updated = answer["result"]["inventory_updated"];
    // Read by truthiness, whatever the JSON type: 0 and "" are false, but the strings "0" and
    // "false" are true, and so are an empty list and an empty map. Other types keep the false set
    // above.
    switch (updated.type()) {
        case Value::Type::Bool: result.isInventoryUpdated = updated.isTrue(); break;
        case Value::Type::Int:
        case Value::Type::Number: result.isInventoryUpdated = updated.asNumber() != 0; break;
        case Value::Type::String: result.isInventoryUpdated = !updated.str().empty(); break;
        case Value::Type::List:
        case Value::Type::Map: result.isInventoryUpdated = true; break;
        default: break;
    }
    return std::string(result.isVerificationSuccess ? IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_SUCCESS
                                                    : IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_UNSUCCESS);
}

// The flags on _result have to be final before this call, since listeners read them from the
// event.
void VerificationRequest::end(const std::string& type) {
    IAPEvent e(type, 0, Value::shared(_result));
    dispatchEvent(e);
}

}  // namespace core::iap::verification

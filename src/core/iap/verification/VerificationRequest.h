#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/iap/verification/TransactionVerificationResult.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"

namespace core::iap::verification {

// One POST of a purchase record to the verification service. It raises
// exactly one of the three verification events on itself (mode 0, its result
// as data): success only for a 2xx answer whose "status_code" is 0 or "0"
// and that has a "result" object; Unsuccess for another status code; Failed
// for anything else (no answer, a time-out, a status outside 2xx, a redirect
// (never followed), an answer larger than MAX_ANSWER_BYTES, one that is no
// JSON object or has no "result", or a request that cannot start).
// Neither the record nor the answer is logged: the log gets the status and flags.
class VerificationRequest : public platform::events::EventDispatcher {
public:
    static constexpr int64_t TIMEOUT_MS = 15000;
    static constexpr size_t MAX_ANSWER_BYTES = size_t(64) << 10;

    VerificationRequest(std::string url, std::shared_ptr<TransactionInfo> info, platform::net::HttpClient& http);
    ~VerificationRequest() override;

    // The JSON text of the nine members.
    const std::string& body() const { return _body; }
    const std::shared_ptr<TransactionVerificationResult>& result() const { return _result; }
    bool running() const { return _token != 0; }
    void setTimeoutMs(int64_t ms) { _timeoutMs = ms; }

    void execute();
    // Reads an answer as the service's: the outcome type and the flags set on `result`.
    static std::string judge(int status, const std::string& body, TransactionVerificationResult& result);

private:
    void end(const std::string& type);

    std::string _url;
    std::string _body;
    platform::net::HttpClient& _http;
    platform::net::HttpClient::Token _token = 0;
    std::shared_ptr<TransactionVerificationResult> _result;
    int64_t _timeoutMs = TIMEOUT_MS;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace core::iap::verification

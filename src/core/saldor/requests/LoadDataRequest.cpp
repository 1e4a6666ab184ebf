/*
 * Asks the page for the user's saved data, compares its hash with one computed from the game
 * secret, and keeps the decoded text. The result is readable after completion.
 */
#include "core/saldor/requests/LoadDataRequest.h"

#include "core/saldor/IConfiguration.h"
#include "core/saldor/requests/RequestHelper.h"
#include "platform/crypto/Md5.h"
#include "util/PercentCoding.h"

namespace core::saldor::requests {

using platform::data::Value;

LoadDataRequest::LoadDataRequest() : AbstractCommunicationRequest(REQUEST_ID, REQUEST_CALLBACK_ID) {}

void LoadDataRequest::execute() {
    postWhen(&IConfiguration::isData);
}

void LoadDataRequest::externalCallBack(const std::optional<std::string>& message) {
    if (completed()) return;
    const Value payload = readAnswer(message);
    if (payload.isMap()) {
        const Value& result = payload["result"];
        if (_responceError == 0 && result["value"].isString()) {
            const std::string& raw = result["value"].str();
            const IConfiguration* config = configuration();
            const std::string secret = config ? config->gameSecret() : std::string();
            const Value& hash = result["hash"];
            // The hash covers the text as sent, before decoding: for "a%20b" it is taken over
            // "a%20b_" plus the secret, while value becomes "a b". A missing hash leaves successed
            // false.
            _successed = hash.isString() && platform::crypto::Md5::hex(raw + "_" + secret) == hash.str();
            // Set whatever the hash comparison gave, so callers have to check successed() before
            // they use the value.
            _value = util::PercentCoding::unescape(raw);
        }
    }
    complete();
}

std::string LoadDataRequest::fieldsText() const {
    return std::string("successed=") + (_successed ? "true" : "false") + " value=" + _value.value_or("(unset)");
}

}  // namespace core::saldor::requests

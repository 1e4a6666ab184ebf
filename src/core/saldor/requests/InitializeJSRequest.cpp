/*
 * Probes the page for its protocol object by injecting scripts. Each attempt installs a page
 * function, registers the player function that it answers through, and calls it. The answer
 * "object" switches the protocol on and installs the forwarder for later answers; another answer
 * just completes the request. An expiry starts the next attempt until the tries are used up.
 */
#include "core/saldor/requests/InitializeJSRequest.h"

#include <nlohmann/json.hpp>

#include "core/saldor/IConfiguration.h"
#include "core/saldor/requests/RequestHelper.h"
#include "platform/page/PageBridge.h"

namespace core::saldor::requests {

using platform::data::Value;

namespace {
// The id as a script string literal, so no id can change what the script does.
std::string literal(const std::string& text) { return nlohmann::json(text).dump(); }
}  // namespace

InitializeJSRequest::InitializeJSRequest() : AbstractCommunicationRequest(REQUEST_ID, REQUEST_CALLBACK_ID) {}

std::string InitializeJSRequest::pageInfoScript(const std::string& objectId) {
    // typeof does not throw on an undeclared name, so a page without qovPage answers "undefined"
    // and not with a script error.
    return std::string("function ") + PAGE_INFO_FUNCTION + "(){document.getElementById(" + literal(objectId) + ")." +
           PAGE_INFO_CALLBACK + "(typeof qovPage);}";
}

std::string InitializeJSRequest::pageCallbackScript(const std::string& objectId) {
    return std::string("function ") + PAGE_CALLBACK + "(message){document.getElementById(" + literal(objectId) + ")." +
           HOST_CALLBACK + "(message);}";
}

void InitializeJSRequest::execute() { attempt(); }

void InitializeJSRequest::attempt() {
    auto* page = platform::page::current();
    if (!page || !page->available()) {
        complete();
        return;
    }
    // Armed before the page calls, so that an answer arriving within them finds the timer and
    // stops it through complete().
    armExpiry();
    auto keep = shared_from_this();  // the page may answer, and so complete us, within the calls below
    page->call(APPEND_SCRIPT, {Value(pageInfoScript(page->objectId()))});
    std::weak_ptr<ICommunicationRequest> self = weak_from_this();
    // Registered before the page function is called, since that function answers through it.
    page->addCallback(PAGE_INFO_CALLBACK, [self](const platform::data::List& args) {
        if (auto request = self.lock()) request->externalCallBack(RequestHelper::messageOf(args));
        return Value();
    });
    if (!completed()) page->call(PAGE_INFO_FUNCTION, {});
}

void InitializeJSRequest::externalCallBack(const std::optional<std::string>& message) {
    if (completed()) return;  // a late answer
    _responceResult = message ? Value(*message) : Value();
    if (message && *message == PROTOCOL_OBJECT_TYPE) {
        // Both steps come before complete(), which drops the manager and with it the
        // configuration.
        if (IConfiguration* config = configuration()) config->setSaldorWithGameProtocol(true);
        if (auto* page = platform::page::current(); page && page->available())
            page->call(APPEND_SCRIPT, {Value(pageCallbackScript(page->objectId()))});
    }
    complete();
}

void InitializeJSRequest::onExpired() {
    if (completed()) return;
    // With 5 tries, the first four expiries leave 4, 3, 2 and 1 and start another attempt; the
    // fifth leaves 0 and completes, which makes five attempts in all.
    if (--_tries > 0) {
        attempt();
        return;
    }
    complete();
}

}  // namespace core::saldor::requests

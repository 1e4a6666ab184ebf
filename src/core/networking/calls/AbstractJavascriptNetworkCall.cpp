/*
 * Runs a call through the hosting page: callPage registers an answer function and then calls the
 * page, and onJSCallComplete turns the page's answer into text for the base class's completion.
 */
#include "core/networking/calls/AbstractJavascriptNetworkCall.h"

#include "platform/page/PageBridge.h"

namespace core::networking::calls {

using platform::data::List;
using platform::data::Value;

List AbstractJavascriptNetworkCall::paramList() const {
    List list = AbstractNetworkCall::paramList();
    if (_apiPrefix && !list.empty()) list[0] = Value(*_apiPrefix + "." + id());
    return list;
}

void AbstractJavascriptNetworkCall::executeInternal() {
    if (!platform::page::available()) {
        onCallComplete(std::nullopt);
        return;
    }
    callPage();
}

void AbstractJavascriptNetworkCall::callPage() {
    auto* page = platform::page::current();
    std::weak_ptr<INetworkCall> weak = weak_from_this();
    // Registered before the page is called, because the answer may come within that call. The weak
    // reference keeps the registered function from holding a finished call alive.
    page->addCallback(callbackName(), [weak](const List& args) {
        if (auto self = std::static_pointer_cast<AbstractJavascriptNetworkCall>(weak.lock()); self && self->live())
            self->onJSCallComplete(args);
        return Value();
    });
    List args = paramList();
    const std::string function = args.empty() ? id() : args.front().str();
    if (!args.empty()) args.erase(args.begin());
    page->call(function, args);
}

void AbstractJavascriptNetworkCall::onJSCallComplete(const List& args) {
    auto keep = weak_from_this().lock();
    // A function that does nothing takes over the name. This must come before completion, which
    // clears the id that callbackName() is built from.
    if (auto* page = platform::page::current()) page->addCallback(callbackName(), [](const List&) { return Value(); });
    const Value answer = args.empty() ? Value() : args.front();
    if (answer.isNull()) {
        onCallComplete(std::nullopt);
        return;
    }
    onCallComplete(answer.isString() ? answer.str() : answer.dump());
}

}  // namespace core::networking::calls

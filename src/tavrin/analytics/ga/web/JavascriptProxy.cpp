/*
 * Runs functions of the hosting page through the page bridge, traces each answer when a debug
 * configuration was given, and lets text() reduce whatever is not a string to an empty text.
 */
#include "tavrin/analytics/ga/web/JavascriptProxy.h"

#include "platform/page/PageBridge.h"
#include "tavrin/analytics/ga/web/DebugConfiguration.h"

namespace tavrin::analytics::ga::web {

JavascriptProxy::JavascriptProxy(std::shared_ptr<const DebugConfiguration> debug) : _debug(std::move(debug)) {}

bool JavascriptProxy::available() const { return platform::page::available(); }

platform::data::Value JavascriptProxy::call(std::string_view function) const {
    // current() is dereferenced below without a test, so this check has to come first.
    if (!available()) return {};
    platform::data::Value result = platform::page::current()->call(function, {});
    if (_debug) _debug->trace("page " + std::string(function) + " = " + result.dump());
    return result;
}

std::string JavascriptProxy::text(std::string_view function) const {
    const platform::data::Value v = call(function);
    return v.isString() ? v.str() : std::string();
}

}  // namespace tavrin::analytics::ga::web

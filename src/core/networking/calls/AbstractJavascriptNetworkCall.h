#pragma once
#include <optional>

#include "core/networking/calls/AbstractNetworkCall.h"

namespace core::networking::calls {

// A call that a function of the hosting page carries out. Without a page (a
// phone, the desktop) it completes at once with no result.
class AbstractJavascriptNetworkCall : public AbstractNetworkCall {
public:
    using AbstractNetworkCall::AbstractNetworkCall;

    // The player function the page answers through: the method name + "Callback".
    std::string callbackName() const { return id() + "Callback"; }
    const std::optional<std::string>& apiPrefix() const { return _apiPrefix; }
    // The first element is the page function: prefix "." method name when a prefix is set.
    platform::data::List paramList() const override;

protected:
    void executeInternal() override;
    // The page's answer (its first argument): later answers are ignored; the
    // answer is received as text (JSON text of an object).
    virtual void onJSCallComplete(const platform::data::List& args);
    // Calls the page function with the parameter values (after the first
    // element of paramList).
    void callPage();

    std::optional<std::string> _apiPrefix;
};

}  // namespace core::networking::calls

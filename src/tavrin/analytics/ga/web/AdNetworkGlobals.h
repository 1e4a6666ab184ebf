#pragma once
#include <memory>
#include <string>

namespace tavrin::analytics::ga::web {

class JavascriptProxy;

// The globals an ad network on the hosting page shares with analytics: the
// visitor id it already gave the browser, which a new visitor cookie takes
// over so that both count one visitor. Asked when needed; empty without a page.
class AdNetworkGlobals {
public:
    static constexpr const char* VISITOR_ID = "gaGlobal.vid.toString";

    explicit AdNetworkGlobals(std::shared_ptr<const JavascriptProxy> proxy) : _proxy(std::move(proxy)) {}

    std::string visitorId() const;

private:
    std::shared_ptr<const JavascriptProxy> _proxy;
};

}  // namespace tavrin::analytics::ga::web

#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace tavrin::analytics::ga::web {

struct DebugConfiguration;

// The tracker's way into the hosting page's scripts, through the page bridge.
// Without a page every question has no answer (null).
class JavascriptProxy {
public:
    explicit JavascriptProxy(std::shared_ptr<const DebugConfiguration> debug);

    bool available() const;
    // The result of the page function (or function expression) without arguments.
    platform::data::Value call(std::string_view function) const;
    // The same as a text; empty when there is no text answer.
    std::string text(std::string_view function) const;

private:
    std::shared_ptr<const DebugConfiguration> _debug;
};

}  // namespace tavrin::analytics::ga::web

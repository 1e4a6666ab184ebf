#pragma once
// The runtime's bridge to the scripts of a web page that hosts the player. A
// phone or desktop build has no hosting page, so no bridge is installed and
// current() is null; tests install a page of their own.
#include <functional>
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace platform::page {

class IPageBridge {
public:
    // A function of the player that the page may call, with the page's arguments.
    using PlayerFunction = std::function<data::Value(const data::List& args)>;

    virtual ~IPageBridge() = default;
    // Whether a page is there to talk to.
    virtual bool available() const = 0;
    // Calls the page function of that name (or the function expression given
    // as the name) with the arguments, waits for it and returns its result;
    // the page may call player functions meanwhile.
    virtual data::Value call(std::string_view function, const data::List& args) = 0;
    // Offers a player function under a name; a later one under the same name replaces it.
    virtual void addCallback(std::string_view name, PlayerFunction fn) = 0;
    // The id of the player's own element in the page.
    virtual std::string objectId() const = 0;
};

// The installed bridge, or null when no page hosts the player.
IPageBridge* current();
// Installs a bridge (null removes it); the caller keeps it alive while installed.
void setCurrent(IPageBridge* bridge);
// Whether a bridge is installed and available.
bool available();

}  // namespace platform::page

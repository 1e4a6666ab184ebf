/*
 * Maps font names to file paths through one table, built on first use with some system names in
 * it. Registering writes to the table that lookups read, so paths handed out earlier stay as they
 * were.
 */
#include "platform/scene/FontRegistry.h"

namespace platform::scene {

// std::less<> lets find take a string_view without building a string; names must match exactly,
// case included.
std::map<std::string, FontRegistry::Entry, std::less<>>& FontRegistry::table() {
    static std::map<std::string, Entry, std::less<>> t = {
        {"Berlin Sans FB Demi Bold", {std::string(COMFORTAA_BOLD), std::string(COMFORTAA_BOLD)}},
        {"Arial", {std::string(DEJAVU_SANS), std::string(DEJAVU_SANS_BOLD)}},
        {"Verdana", {std::string(DEJAVU_SANS), std::string(DEJAVU_SANS_BOLD)}},
        {"Helvetica", {std::string(DEJAVU_SANS), std::string(DEJAVU_SANS_BOLD)}},
    };
    return t;
}

std::string FontRegistry::pathFor(std::string_view fontName, bool bold) {
    auto it = table().find(fontName);
    if (it == table().end()) return fallbackPath(bold);
    return bold ? it->second.bold : it->second.regular;
}

void FontRegistry::registerFont(std::string_view fontName, std::string regularPath, std::string boldPath) {
    table()[std::string(fontName)] = {std::move(regularPath), std::move(boldPath)};
}

}  // namespace platform::scene

/*
 * Answers what a hit reports about its client, preferring the page's data and falling back to the
 * system. Language, screen and runtime version are worked out at each call, and an empty text
 * means unknown.
 */
#include "tavrin/analytics/ga/web/Environment.h"

#include <SDL_version.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/app/Application.h"
#include "core/app/IApplicationView.h"
#include "tavrin/analytics/ga/web/DocumentInfo.h"

namespace tavrin::analytics::ga::web {

// A null document is replaced by an empty one, so document() can always dereference it.
Environment::Environment(std::string domain, std::string appName, std::string appVersion,
                         std::shared_ptr<const DebugConfiguration> debug, std::shared_ptr<const DocumentInfo> document)
    : _domain(std::move(domain)),
      _appName(std::move(appName)),
      _appVersion(std::move(appVersion)),
      _debug(std::move(debug)),
      _document(document ? std::move(document) : std::make_shared<const DocumentInfo>(nullptr)) {}

// The first variable that is set and not empty decides, even if it yields no language: LC_ALL=C
// gives an empty text although LANG names one.
std::string Environment::language() const {
    std::string page = _document->language();
    std::transform(page.begin(), page.end(), page.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!page.empty()) return page;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return languageOfLocale(v);
    }
    return {};
}

std::string Environment::languageOfLocale(const std::string& locale) {
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so "C.UTF-8" counts too, and before the lower-casing, which would hide
    // the match.
    if (code == "C" || code == "POSIX") return {};
    for (char& c : code) c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string Environment::screenResolution() const {
    const core::app::IApplicationView* view = core::app::Application::view();
    if (!view || view->stageWidth() <= 0 || view->stageHeight() <= 0) return {};
    return std::to_string(view->stageWidth()) + "x" + std::to_string(view->stageHeight());
}

std::string Environment::pluginVersion() const {
    SDL_version v;
    // Asks the SDL library loaded at run time, which may differ from the headers built against.
    SDL_GetVersion(&v);
    return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace tavrin::analytics::ga::web

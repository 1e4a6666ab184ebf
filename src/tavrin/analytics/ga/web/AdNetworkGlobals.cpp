/*
 * Looks up the ad network's visitor id through the page's script proxy on each call, without
 * caching it.
 */
#include "tavrin/analytics/ga/web/AdNetworkGlobals.h"

#include "tavrin/analytics/ga/web/JavascriptProxy.h"

namespace tavrin::analytics::ga::web {

std::string AdNetworkGlobals::visitorId() const { return _proxy ? _proxy->text(VISITOR_ID) : std::string(); }

}  // namespace tavrin::analytics::ga::web

/*
 * Copies the page's properties through the script proxy at construction; later changes of the page
 * are not seen, and a null proxy leaves the texts empty.
 */
#include "tavrin/analytics/ga/web/DocumentInfo.h"

#include "tavrin/analytics/ga/web/JavascriptProxy.h"

namespace tavrin::analytics::ga::web {

DocumentInfo::DocumentInfo(std::shared_ptr<const JavascriptProxy> proxy) {
    if (!proxy) return;
    _location = proxy->text(LOCATION);
    _referrer = proxy->text(REFERRER);
    _title = proxy->text(TITLE);
    _language = proxy->text(LANGUAGE);
}

}  // namespace tavrin::analytics::ga::web

/*
 * Supplies the defaults that a new Configuration copies into its fields, so changing the default
 * collect URL affects only configurations made afterwards.
 */
#include "tavrin/analytics/ga/web/Configuration.h"

namespace tavrin::analytics::ga::web {

namespace {
// A function-local static, so it is ready even for a configuration built during static
// initialisation.
std::string& collectUrl() {
    static std::string url = "https://www.google-analytics.com/collect";
    return url;
}
}  // namespace

std::vector<Configuration::Organic> Configuration::defaultOrganic() {
    return {{"google", "q"}, {"bing", "q"}, {"yahoo", "p"}, {"duckduckgo", "q"}, {"baidu", "wd"}, {"yandex", "text"}};
}

const std::string& Configuration::defaultCollectUrl() { return collectUrl(); }

void Configuration::setDefaultCollectUrl(std::string url) { collectUrl() = std::move(url); }

}  // namespace tavrin::analytics::ga::web

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tavrin/analytics/ga/web/ServerOperationMode.h"

namespace tavrin::analytics::ga::web {

// The tracker's settings. Times are in seconds.
struct Configuration {
    // A search engine whose referrals count as organic: its name (a part of
    // the referrer's host) and the query variable that holds the keyword.
    struct Organic {
        std::string engine;
        std::string keyword;
        bool operator==(const Organic&) const = default;
    };

    // The analytics service's collect URL (every new configuration takes the process-wide default).
    std::string remoteGifUrl = defaultCollectUrl();
    // The local hit path: a URL, or a path on the page's server (or, without
    // a page, on the collect URL's server).
    std::string localGifPath = "/__utm.gif";
    ServerOperationMode serverMode = ServerOperationMode::Remote;

    // A session ends after this long without a hit.
    int64_t sessionTimeout = 1800;
    // The visitor's cookie ends after this long without a hit (two years).
    int64_t cookieTimeout = 63072000;
    std::string cookiePath = "/";
    // The cookies' domain; "auto" is the tracked domain.
    std::string domainName = "auto";
    // Campaign variables are read after a "#" of the page's location too.
    bool allowAnchor = false;
    // Linker data is read after a "#" of the page's location too.
    bool allowHash = true;
    // Linker data in the page's location is taken over, and link() adds it.
    bool allowLinker = false;

    std::string campaignContentKey = "utm_content";
    std::string campaignMediumKey = "utm_medium";
    std::string campaignNameKey = "utm_campaign";
    std::string campaignNoOverrideKey = "utm_nooverride";
    std::string campaignSourceKey = "utm_source";
    std::string campaignTermKey = "utm_term";
    bool campaignTracking = true;
    std::vector<Organic> organic = defaultOrganic();
    // Keywords of organic referrals that count as direct visits.
    std::vector<std::string> ignoredOrganic;
    // Referrer hosts (or parts of them) that count as no referral.
    std::vector<std::string> ignoredReferrals;

    // Language, screen and application of the client on every hit.
    bool detectClientInfo = true;
    // The runtime's version on every hit.
    bool detectFlash = true;
    // The page's title on page views.
    bool detectTitle = true;
    // The share of visitors whose hits are sent, 0 to 1.
    double sampleRate = 1;

    static std::vector<Organic> defaultOrganic();
    static const std::string& defaultCollectUrl();
    static void setDefaultCollectUrl(std::string url);
};

}  // namespace tavrin::analytics::ga::web

/*
 * Stamps a page view with a step number from the global game data; the count moves before the
 * send, so a stored 4 goes out as step 4 and the next view carries 5.
 */
#include "zintaro/analytics/PageViews.h"

#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace zintaro::analytics {

void PageViews::send(core::app::IApplicationContext& context, const std::string& page, platform::data::Value payload) {
    auto& data = game::settings::DataAccessor::instance();
    const int step = data.numPageViews();
    data.setNumPageViews(step + 1);
    if (auto* analytics = context.getRealization<core::analytic::IAnalyticManager>())
        analytics->pageView(page, std::nullopt, step, std::move(payload));
}

}  // namespace zintaro::analytics

#pragma once
// Page views with the run's step counter: each one goes out with the global
// game data's page-view count as its step, which then goes up by one.
#include <string>

#include "platform/data/Value.h"

namespace core::app {
class IApplicationContext;
}

namespace zintaro::analytics {

class PageViews {
public:
    // Sends through the context's analytics manager; without one only the
    // count moves on, so later steps stay in place.
    static void send(core::app::IApplicationContext& context, const std::string& page, platform::data::Value payload = {});
};

}  // namespace zintaro::analytics

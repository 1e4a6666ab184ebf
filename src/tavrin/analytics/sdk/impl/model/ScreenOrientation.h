#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// The device orientation, as the environment reports it. LandscapeFlipped
// shares its code with Portrait; only the texts reach messages.
class ScreenOrientation final : public EnumBase {
public:
    static const ScreenOrientation& None() { static const ScreenOrientation m("None", 1); return m; }
    static const ScreenOrientation& Landscape() { static const ScreenOrientation m("Landscape", 2); return m; }
    static const ScreenOrientation& Portrait() { static const ScreenOrientation m("Portrait", 3); return m; }
    static const ScreenOrientation& LandscapeFlipped() { static const ScreenOrientation m("LandscapeFlipped", 3); return m; }
    static const ScreenOrientation& PortraitFlipped() { static const ScreenOrientation m("PortraitFlipped", 4); return m; }

    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model

#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Saves points on a universal leaderboard ("UniversalLeaderboard/SavePoints"),
// signed over the value (shortest text), the flag ("true"/"false") and ts.
class UniversalLeaderboardSavePointsNetworkCall : public AbstractPlatformNetworkCall {
public:
    UniversalLeaderboardSavePointsNetworkCall(Text leaderboardKey, double value, bool isReplaceValue,
                                              CallBack callback = nullptr, bool useCachedData = true,
                                              bool preventDuplicateSends = true);
    // Adds "userSessionKey" (the "userAuthToken" setting), "ts" and "sign".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
};

}  // namespace core::networking::calls

#pragma once

namespace zintaro::game::settings {

// Indexes into the player's list of last ad times.
struct AdTypes {
    static constexpr int OPT_IN = 0;
    static constexpr int INTERSTITIAL = 1;
};

}  // namespace zintaro::game::settings

#include "zintaro/utils/SeededRandom.h"

namespace zintaro::utils {

double SeededRandom::next01() {
    // 53 random bits give every double of [0, 1) on a uniform lattice.
    return double(_engine() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace zintaro::utils

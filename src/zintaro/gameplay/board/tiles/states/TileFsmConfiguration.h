#pragma once
#include "core/fsm/BaseFSMConfiguration.h"

namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::tiles::states {

// The "tile" machine: quiet and moving, quiet first, a transition each way.
class TileFsmConfiguration : public ::core::fsm::BaseFSMConfiguration {
public:
    explicit TileFsmConfiguration(Tile* tile);
};

}  // namespace zintaro::gameplay::board::tiles::states

#pragma once
#include <string_view>

#include "zintaro/gameplay/board/tiles/states/BaseTileState.h"

namespace zintaro::gameplay::board::tiles::states {

// A tile at rest before its first move: neither ticked nor rendered by its state.
class QuietState : public BaseTileState {
public:
    static constexpr std::string_view Name = "QuietState.Name";
    explicit QuietState(platform::data::Value data = {}) : BaseTileState(std::string(Name), std::move(data)) {}
    void enter() override { _isActive = false; }
};

}  // namespace zintaro::gameplay::board::tiles::states

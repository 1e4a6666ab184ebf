#pragma once
#include <string_view>

namespace zintaro::gameplay::board::grid {

// Types of the scene events the grid dispatches on itself; data is the object concerned.
class GridEvent {
public:
    GridEvent() = delete;
    static constexpr std::string_view ADDED_TILE = "GridEvent.ADDED_TILE";
    static constexpr std::string_view REMOVED_TILE = "GridEvent.REMOVED_TILE";
    static constexpr std::string_view ADDED_HANG_TILE = "GridEvent.ADDED_HANG_TILE";
    static constexpr std::string_view ADDED_CELL_ENVIROMENT = "GridEvent.ADDED_CELL_ENVIROMENT";
};

}  // namespace zintaro::gameplay::board::grid

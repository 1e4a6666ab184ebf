#pragma once
// The Markdown report of a rating.
#include <ostream>
#include <string>

#include "LevelKit.h"
#include "Rate.h"

namespace levels {

// The bands and whether they hold, the zones, the first appearances, the
// variety of the file, the tutorial checks and one row per level. `command`
// regenerates it; `picture` (a path beside the report, or empty) is the
// difficulty curve drawn from the same rating.
void writeReport(const LevelFileView& file, const Rating& rating, const std::string& command, const std::string& picture,
                 std::ostream& out);

}  // namespace levels

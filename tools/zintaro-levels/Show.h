#pragma once
#include <ostream>
#include <string>

namespace levels {

// The start board of level `number` (displayed, from 1) on `seed`, drawn by
// the board viewer beside this tool into `png`. Returns the exit status: 0 when
// the image was written, 1 when the viewer failed, 2 when it is not there.
int showStartBoard(const std::string& self, const std::string& file, int number, unsigned long long seed, const std::string& png,
                   std::ostream& err);

// The board viewer's path: beside this tool's own executable, or one folder up.
std::string boardViewPath(const std::string& self);

}  // namespace levels

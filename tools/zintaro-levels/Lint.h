#pragma once
#include <string>
#include <vector>

#include "LevelKit.h"

namespace levels {

// One fault (or doubt) the lint found. `level` is the displayed level number,
// 0 for the file as a whole.
struct Finding {
    int level = 0;
    std::string rule;
    std::string message;
    bool error = true;
};

// The model's load errors, then the rules every shipped level follows: the
// form of a level, the end of the regular levels and the hardcore levels, the
// first appearances the tutorial texts promise, the shapes of the tutorial
// levels, and the campaign's rules of teaching and variety (Campaign.h).
std::vector<Finding> lint(const LevelFileView& file);

// "FILE: level 4 (index 3): message"
std::string describe(const LevelFileView& file, const Finding& finding);

}  // namespace levels

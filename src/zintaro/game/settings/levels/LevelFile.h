#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zintaro/game/settings/levels/LevelParams.h"

namespace zintaro::game::settings::levels {

// Reads the level file: every child of the root's first child element is one
// level, in document order. A level that cannot be built is a load error that
// names the file, the level index and the fault.
class LevelFile {
public:
    static constexpr std::string_view PATH = "assets/config/levels.xml";

    struct Result {
        std::vector<std::unique_ptr<LevelParams>> levels;
        std::string error;  // empty on success
        bool ok() const { return error.empty(); }
    };

    static Result parse(std::string_view text, std::string_view fileName);
    static Result load(const std::string& path);
};

}  // namespace zintaro::game::settings::levels

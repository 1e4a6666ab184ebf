#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "support/TempDir.h"

namespace testsupport {

// One run of the built game as a separate process: its exit status (-1 when
// it did not exit by itself) and everything it wrote to stdout and stderr.
struct GameOutcome {
    int status = -1;
    std::string output;
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs build/<config>/zintaro with the arguments; its output goes to `logName`
// in `dir`. Variables named in `unsetEnv` are left out of its environment.
GameOutcome runGame(const std::vector<std::string>& args, const TempDir& dir, const std::string& logName = "out.log",
                    const std::vector<std::string>& unsetEnv = {});

// The events of an events file, one object a line.
std::vector<platform::data::Value> readEvents(const std::filesystem::path& file);
// The events of one type.
std::vector<platform::data::Value> readEvents(const std::filesystem::path& file, const std::string& type);
// "coins/lives" of every "purse" event.
std::vector<std::string> readPurses(const std::filesystem::path& file);

// The events of one type, in order.
std::vector<platform::data::Value> ofType(const std::vector<platform::data::Value>& events, const std::string& type);

}  // namespace testsupport

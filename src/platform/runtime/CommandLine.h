#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/LaunchOptions.h"

namespace platform::runtime {

// A bad command line; the message says which argument and why.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's one command-line parser. Options take their value as the next
// argument or after "=" (`--frames 3`, `--frames=3`).
class CommandLine {
public:
    // argv[0] is the program and is skipped. Throws CommandLineError.
    static LaunchOptions parse(int argc, const char* const* argv);
    static LaunchOptions parse(const std::vector<std::string>& args);
    static std::string usage(const std::string& program = "zintaro");
};

}  // namespace platform::runtime

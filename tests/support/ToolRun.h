#pragma once
#include <string>
#include <utility>

namespace testsupport {

// One run of a built developer tool: its exit status and what it wrote.
struct ToolRun {
    int status = -1;  // -1 when it did not exit by itself
    std::string out, err;
};

// Runs tools/<tool> of the build with the arguments (shell words) and
// collects its output.
ToolRun runTool(const std::string& tool, const std::string& args);

// The size of a PNG file a tool wrote (0 x 0, with a test failure, when it is no PNG).
std::pair<int, int> pngSize(const std::string& path);

}  // namespace testsupport

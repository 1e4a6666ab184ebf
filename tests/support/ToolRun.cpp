/*
 * Runs a built tool through the shell with its output sent to temporary files, and reads the size
 * of PNG files.
 */
#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include <vector>

#include "platform/io/PngDecoder.h"
#include "support/TempDir.h"

namespace testsupport {

ToolRun runTool(const std::string& tool, const std::string& args) {
    TempDir dir("zintaro-tool");
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const std::string cmd =
        std::string(ZINTARO_BINARY_DIR) + "/tools/" + tool + " " + args + " >" + out + " 2>" + err;
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    // std::system returns a packed wait status, not the exit code itself.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files must be read here, as `dir` deletes them on return.
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

std::pair<int, int> pngSize(const std::string& path) {
    const std::string png = readFile(path);
    const std::vector<uint8_t> bytes(png.begin(), png.end());
    std::string error;
    auto image = platform::io::PngDecoder::decode(bytes, path, error);
    EXPECT_TRUE(image) << error;
    // EXPECT_TRUE does not stop the function, so a failed decode still needs a value.
    return image ? std::pair{image->width, image->height} : std::pair{0, 0};
}

}  // namespace testsupport

#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "support/TempDir.h"

namespace testsupport {

ToolRun runTool(const std::string& tool, const std::string& args) {
    TempDir dir("zintaro-tool");
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const std::string cmd =
        std::string(ZINTARO_BINARY_DIR) + "/tools/" + tool + " " + args + " >" + out + " 2>" + err;
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

}  // namespace testsupport

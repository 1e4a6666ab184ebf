/*
 * Draws a level's start board by running the separate viewer program and waiting for it to end.
 * The viewer is located relative to the running executable, and success needs both a zero exit and
 * an image on disk.
 */
#include "Show.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace levels {

std::string boardViewPath(const std::string& self) {
    std::error_code ec;
    // The link names the real executable even when the tool was started through PATH; `self`
    // serves only if it cannot be read.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(self, ec);
    // The tools of a build stand in tools/ or in a folder of their own below it.
    for (const auto& dir : {exe.parent_path(), exe.parent_path().parent_path()}) {
        const auto candidate = dir / "zintaro-boardview";
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    // Neither place has it: this path still gives the caller something to name in its message.
    return (exe.parent_path().parent_path() / "zintaro-boardview").string();
}

int showStartBoard(const std::string& self, const std::string& file, int number, unsigned long long seed, const std::string& png,
                   std::ostream& err) {
    const std::string viewer = boardViewPath(self);
    if (access(viewer.c_str(), X_OK) != 0) {
        err << "zintaro-levels: the board viewer " << viewer << " is not built\n";
        return 2;
    }
    // The viewer counts levels from 0.
    std::vector<std::string> args{viewer,      "--levels", file, "--level", std::to_string(number - 1), "--seed",
                                  std::to_string(seed), "--screenshot", png};
    // These pointers refer into `args`, which must stay unchanged until the spawn; the null ends
    // the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, viewer.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        err << "zintaro-levels: cannot start " << viewer << "\n";
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The raw wait status is printed, so exit code 1 shows as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        err << "zintaro-levels: " << viewer << " failed (status " << status << ")\n";
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::exists(png, ec)) {
        err << "zintaro-levels: " << viewer << " wrote no image " << png << "\n";
        return 1;
    }
    return 0;
}

}  // namespace levels

/*
 * Works out which folders the game uses, from launch options first, then the environment and the
 * executable's place. Both results of resolve() are absolute, normalised paths, and the data
 * folder is touched only once the package is known to exist.
 */
#include "platform/runtime/Folders.h"

#include <filesystem>

namespace platform::runtime {

namespace fs = std::filesystem;

std::string Folders::executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the current directory stands in.
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

std::string Folders::findPackage(const std::string& given, const std::string& executableDir) {
    if (!given.empty()) return given;
    const fs::path exe = executableDir;
    // The nearest folder wins: for /src/build/bin, bin/package is tried first, then build/package,
    // then /src/package.
    for (fs::path p : {exe / "package", exe / ".." / "package", exe / ".." / ".." / "package"})
        if (fs::is_directory(p / "assets")) return fs::weakly_canonical(p).string();
    return "package";
}

Folders Folders::resolve(const LaunchOptions& options, const std::string& executableDir, const Env& env) {
    Folders out;
    std::error_code ec;
    fs::path package = options.packageDir.empty() ? fs::path(executableDir) / "package" : fs::path(options.packageDir);
    package = fs::absolute(package, ec).lexically_normal();
    if (!fs::is_directory(package, ec)) throw FolderError("package folder " + package.string() + " does not exist");
    out.packageDir = package.string();

    fs::path data;
    if (!options.dataDir.empty()) {
        // A relative XDG_DATA_HOME is skipped like an empty one, and HOME is tried next.
        data = options.dataDir;
    } else if (const char* xdg = env("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        data = fs::path(xdg) / "zintaro";
    } else if (const char* home = env("HOME"); home && *home) {
        data = fs::path(home) / ".local" / "share" / "zintaro";
    } else {
        throw FolderError("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
    }
    data = fs::absolute(data, ec).lexically_normal();
    fs::create_directories(data, ec);
    // The folder itself decides success; ec only adds the reason to the message.
    if (!fs::is_directory(data)) {
        throw FolderError("data folder " + data.string() + " cannot be created" + (ec ? ": " + ec.message() : ""));
    }
    out.dataDir = data.string();
    return out;
}

}  // namespace platform::runtime

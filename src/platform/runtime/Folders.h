#pragma once
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/runtime/LaunchOptions.h"

namespace platform::runtime {

// The package folder or the data folder cannot be used; the message names it.
class FolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The two folders the game reads and writes: the package (read only) and the
// data folder (created when missing).
struct Folders {
    using Env = std::function<const char*(const char*)>;

    std::string packageDir;
    std::string dataDir;

    // Package: `--package DIR`, else package/ beside the executable; it must exist.
    // Data: `--data-dir DIR`, else $XDG_DATA_HOME/zintaro, else ~/.local/share/zintaro.
    // Throws FolderError.
    static Folders resolve(const LaunchOptions& options, const std::string& executableDir = executableFolder(),
                           const Env& env = [](const char* name) { return std::getenv(name); });
    // The folder of the running executable.
    static std::string executableFolder();
    // The package folder of a development tool: `given`, else the first
    // package/ with assets beside the executable or one or two folders up,
    // else "package".
    static std::string findPackage(const std::string& given, const std::string& executableDir = executableFolder());
};

}  // namespace platform::runtime

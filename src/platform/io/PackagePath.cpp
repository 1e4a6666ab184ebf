/*
 * Checks a package path and joins it to the root by text alone, without looking at the disk.
 */
#include "platform/io/PackagePath.h"

namespace platform::io {

std::optional<std::string> PackagePath::refusal(std::string_view path) {
    const std::string quoted = "'" + std::string(path) + "'";
    if (path.empty()) return "refused package path '': it is empty";
    if (path.find('\0') != std::string_view::npos) return "refused package path " + quoted + ": it holds a NUL byte";
    if (path.front() == '/') return "refused package path " + quoted + ": absolute paths are not package files";
    size_t start = 0;
    // Takes the parts between slashes one by one: "a/../b" gives "a", then "..", and is refused,
    // while "a..b" is a single part and passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..")
            return "refused package path " + quoted + ": '..' would leave the package folder";
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> PackagePath::resolve(const std::filesystem::path& root, std::string_view path) {
    if (refusal(path)) return std::nullopt;
    // Normalizing drops "." parts and doubled slashes, so "a/./b" becomes a/b under the root.
    return (root / std::filesystem::path(path)).lexically_normal();
}

}  // namespace platform::io

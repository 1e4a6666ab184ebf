#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::io {

// Package files are named by paths relative to the package root
// ("assets/config/levels.xml"). An absolute path, or one with a ".." part
// anywhere, is refused, so no name can reach a file outside the root.
class PackagePath {
public:
    // Why the path is refused, or nothing when it is acceptable.
    static std::optional<std::string> refusal(std::string_view path);
    // The file under `root`, or nothing when the path is refused.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& root, std::string_view path);
};

}  // namespace platform::io

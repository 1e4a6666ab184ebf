#pragma once
#include <memory>
#include <optional>
#include <string>

namespace core::assets::fileManager {

// A file's descriptor: its type, its cache key (name) and the URL it is read from.
class IFileInfo {
public:
    virtual ~IFileInfo() = default;
    virtual int type() const = 0;
    virtual const std::string& name() const = 0;
    virtual const std::string& url() const = 0;
    virtual const std::optional<std::string>& extension() const = 0;
    // Puts `root` in front of the current URL (every call prefixes once more).
    virtual void addRootPath(const std::string& root) = 0;
};

using IFileInfoPtr = std::shared_ptr<IFileInfo>;

}  // namespace core::assets::fileManager

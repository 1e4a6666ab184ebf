/*
 * Describes a file by its name, its address and the way it is read. The name stays as given, while
 * addRootPath() changes the address.
 */
#pragma once
#include "core/assets/fileManager/IFileInfo.h"

namespace core::assets::fileManager {

class FileInfo : public IFileInfo {
public:
    static constexpr int UNDEFINED_TYPE = 0;
    static constexpr int IMAGE_TYPE = 1;
    static constexpr int STRING_TYPE = 2;
    static constexpr int BINARY_TYPE = 3;

    // With type 0 the type comes from the path's extension.
    explicit FileInfo(std::string name, int type = UNDEFINED_TYPE);

    int type() const override { return _type; }
    const std::string& name() const override { return _name; }
    const std::string& url() const override { return _url; }
    // Empty when the caller gave a type or the path has no dot.
    const std::optional<std::string>& extension() const override { return _extension; }
    // Adds no separator, so the root must bring its own. Repeated calls stack up: "b/" and then
    // "a/" turn "x.png" into "a/b/x.png".
    void addRootPath(const std::string& root) override { _url = root + _url; }

private:
    int _type;
    std::string _name;
    std::string _url;
    std::optional<std::string> _extension;
};

}  // namespace core::assets::fileManager

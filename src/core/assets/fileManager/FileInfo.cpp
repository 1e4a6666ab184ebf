/*
 * Decides from a path, or from a type given by the caller, whether a file is read as image, text
 * or bytes. The result is fixed in the constructor.
 */
#include "core/assets/fileManager/FileInfo.h"

#include <array>
#include <string_view>

namespace core::assets::fileManager {

namespace {
// The pieces include the dot and are compared exactly, so ".PNG" matches nothing and is read as
// binary.
constexpr std::array<std::string_view, 5> IMAGE_PIECES = {".png", ".jpg", ".jpeg", ".jxr", ".gif"};
constexpr std::array<std::string_view, 5> TEXT_PIECES = {".txt", ".pex", ".xml", ".json", ".fnt"};

template <size_t N>
bool among(std::string_view piece, const std::array<std::string_view, N>& list) {
    for (auto p : list)
        if (p == piece) return true;
    return false;
}
}  // namespace

// _url copies _name, not the parameter, which has been moved from by then; this relies on _name
// being declared before _url.
FileInfo::FileInfo(std::string name, int type) : _type(type), _name(std::move(name)), _url(_name) {
    if (type != UNDEFINED_TYPE) {
        // Unknown numbers become binary: 7 is stored as 3. This path leaves the extension unset.
        _type = (type == IMAGE_TYPE || type == STRING_TYPE) ? type : BINARY_TYPE;
        return;
    }
    std::string_view path(_name);
    // Cuts off the query first: "a/b.png?v=2" becomes "a/b.png", giving the piece ".png" and the
    // extension "png".
    path = path.substr(0, path.find('?'));
    size_t dot = path.rfind('.');
    std::string_view piece = dot == std::string_view::npos ? path : path.substr(dot);
    if (dot != std::string_view::npos) _extension = std::string(path.substr(dot + 1));
    if (among(piece, IMAGE_PIECES))
        _type = IMAGE_TYPE;
    else if (among(piece, TEXT_PIECES))
        _type = STRING_TYPE;
    else
        _type = BINARY_TYPE;
}

}  // namespace core::assets::fileManager

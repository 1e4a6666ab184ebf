/*
 * Returns the content of the binary file loader, or an empty string when the resource wraps
 * another kind of loader.
 */
#include "core/assets/resourceManager/ResourceBinary.h"

#include "core/assets/resourceManager/loader/LoaderBinaryFile.h"

namespace core::assets::resourceManager {

std::string ResourceBinary::content() const {
    auto l = std::dynamic_pointer_cast<loader::LoaderBinaryFile>(loader());
    return l ? l->content() : std::string();
}

}  // namespace core::assets::resourceManager

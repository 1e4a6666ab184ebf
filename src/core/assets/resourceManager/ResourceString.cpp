/*
 * Reads the text from the loader behind the resource; a loader of another type gives an empty
 * string.
 */
#include "core/assets/resourceManager/ResourceString.h"

#include "core/assets/resourceManager/loader/LoaderStringFile.h"

namespace core::assets::resourceManager {

std::string ResourceString::content() const {
    auto l = std::dynamic_pointer_cast<loader::LoaderStringFile>(loader());
    return l ? l->content() : std::string();
}

}  // namespace core::assets::resourceManager

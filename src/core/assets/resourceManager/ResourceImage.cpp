/*
 * Returns the image held by the image file loader, or a null pointer when the resource wraps
 * another kind of loader.
 */
#include "core/assets/resourceManager/ResourceImage.h"

#include "core/assets/resourceManager/loader/LoaderImageFile.h"

namespace core::assets::resourceManager {

std::shared_ptr<platform::io::RgbaImage> ResourceImage::content() const {
    auto l = std::dynamic_pointer_cast<loader::LoaderImageFile>(loader());
    return l ? l->content() : std::shared_ptr<platform::io::RgbaImage>();
}

}  // namespace core::assets::resourceManager

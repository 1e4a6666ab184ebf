#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/io/RgbaImage.h"

#include "core/assets/fileManager/IFileInfo.h"
#include "core/assets/resourceManager/IResource.h"

namespace core::assets::fileManager {

// A file of the package; "complete" once loaded, "error" once it gave up.
class IFile : public resourceManager::IResource {
public:
    virtual IFileInfoPtr file() const = 0;
    virtual uint64_t bytesLoaded() const = 0;
    virtual uint64_t bytesTotal() const = 0;
    // The text or the bytes of a text or binary file; empty otherwise.
    virtual std::string_view content() const = 0;
    // The bytes of a binary file, shared (null for other files and where the
    // file keeps none): whoever keeps them, a texture say, takes no copy.
    virtual std::shared_ptr<std::vector<uint8_t>> bytes() const { return nullptr; }
    // The decoded image of an image file; null otherwise.
    virtual std::shared_ptr<platform::io::RgbaImage> image() const = 0;
};

using IFilePtr = std::shared_ptr<IFile>;

}  // namespace core::assets::fileManager

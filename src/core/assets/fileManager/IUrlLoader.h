#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/RgbaImage.h"

namespace core::assets::fileManager {

// One download of a file, as the runtime's URL loader gives it: answers arrive
// on a later turn of the main loop, never inside load().
class IUrlLoader {
public:
    enum class Format { TEXT, BINARY, IMAGE };
    // What a download gives: the text (TEXT), the bytes (BINARY: shared, so
    // that a texture made from them takes no copy) or the decoded image (IMAGE).
    struct Content {
        std::string text;
        std::shared_ptr<std::vector<uint8_t>> bytes;
        std::shared_ptr<platform::io::RgbaImage> image;
    };
    struct Handlers {
        std::function<void(uint64_t loaded, uint64_t total)> progress;
        std::function<void(Content content)> complete;
        // kind: "ioError" or "securityError"; text: the runtime's description.
        std::function<void(std::string kind, std::string text)> failure;
    };
    virtual ~IUrlLoader() = default;
    virtual void load(const std::string& url, Format format, Handlers handlers) = 0;
    // Stops a load in progress; no handler runs afterwards.
    virtual void close() = 0;
};

}  // namespace core::assets::fileManager

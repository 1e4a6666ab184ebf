#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/io/RgbaImage.h"

namespace core::assets::fileManager {

// One download of a file, as the runtime's URL loader gives it: answers arrive
// on a later turn of the main loop, never inside load().
class IUrlLoader {
public:
    enum class Format { TEXT, BINARY, IMAGE };
    struct Handlers {
        std::function<void(uint64_t loaded, uint64_t total)> progress;
        // Text or bytes (TEXT, BINARY), or the decoded image (IMAGE).
        std::function<void(std::string data, std::shared_ptr<platform::io::RgbaImage> image)> complete;
        // kind: "ioError" or "securityError"; text: the runtime's description.
        std::function<void(std::string kind, std::string text)> failure;
    };
    virtual ~IUrlLoader() = default;
    virtual void load(const std::string& url, Format format, Handlers handlers) = 0;
    // Stops a load in progress; no handler runs afterwards.
    virtual void close() = 0;
};

}  // namespace core::assets::fileManager

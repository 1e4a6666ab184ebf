#pragma once
#include <memory>
#include <string>

#include "core/assets/fileManager/BaseFile.h"
#include "core/assets/fileManager/IUrlLoader.h"

namespace core::assets::fileManager {

// A file read as text (type 2) or bytes (type 3), tried up to three times.
class FileBinary : public BaseFile {
public:
    // Throws std::invalid_argument "type not implemented" for any other type.
    explicit FileBinary(IFileInfoPtr info);
    ~FileBinary() override;

    std::string_view content() const override;
    std::shared_ptr<std::vector<uint8_t>> bytes() const override { return _unloaded ? nullptr : _bytes; }
    // Starts the download. On a loaded file it answers "complete" again and on
    // a failed one "error" again, inside the call; on an unloaded file it
    // starts afresh.
    void load() override;
    void unload() override;

protected:
    void initLoader() override;

private:
    void request();
    void onComplete(IUrlLoader::Content content);
    void onFailure(const std::string& kind, const std::string& text);

    std::unique_ptr<IUrlLoader> _loader;
    IUrlLoader::Format _format;
    std::string _text;                             // a text file
    std::shared_ptr<std::vector<uint8_t>> _bytes;  // a binary file
    bool _requested = false;
    bool _unloaded = false;
    uint64_t _attempt = 0;
};

}  // namespace core::assets::fileManager

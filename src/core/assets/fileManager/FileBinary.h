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

    std::string_view content() const override { return _unloaded ? std::string_view() : std::string_view(_data); }
    // Starts the download. On a loaded file it answers "complete" again and on
    // a failed one "error" again, inside the call; on an unloaded file it
    // starts afresh.
    void load() override;
    void unload() override;

protected:
    void initLoader() override;

private:
    void request();
    void onComplete(std::string data);
    void onFailure(const std::string& kind, const std::string& text);

    std::unique_ptr<IUrlLoader> _loader;
    IUrlLoader::Format _format;
    std::string _data;
    bool _requested = false;
    bool _unloaded = false;
    uint64_t _attempt = 0;
};

}  // namespace core::assets::fileManager

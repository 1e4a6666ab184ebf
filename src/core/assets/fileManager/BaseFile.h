#pragma once
#include <string>

#include "core/assets/fileManager/IFile.h"

namespace core::assets::fileManager {

// What every file shares: its descriptor, the loaded flag, byte counts and the
// count of failed attempts.
class BaseFile : public IFile {
public:
    static constexpr int MAX_ERROR_LOADED = 3;

    explicit BaseFile(IFileInfoPtr info);

    IFileInfoPtr file() const override { return _info; }
    uint64_t bytesLoaded() const override { return _bytesLoaded; }
    uint64_t bytesTotal() const override { return _bytesTotal; }
    std::string_view content() const override { return {}; }
    std::shared_ptr<platform::io::RgbaImage> image() const override { return nullptr; }

    std::string path() const override { return _info ? _info->url() : std::string(); }
    std::string resourceId() const override { return "BaseFile"; }
    bool isLoaded() const override { return _loaded; }
    double progress() const override;
    void load() override {}
    void unload() override {}

    // True once the file has used up its attempts.
    bool hasFailed() const { return _failed; }
    int errorCount() const { return _errorCount; }

protected:
    virtual void initLoader() {}
    void setBytes(uint64_t loaded, uint64_t total) {
        _bytesLoaded = loaded;
        _bytesTotal = total;
    }
    void setLoaded() { _loaded = true; }
    // Counts a failed attempt; true while another attempt is allowed.
    bool countFailure() { return ++_errorCount < MAX_ERROR_LOADED; }
    void setFailed() { _failed = true; }
    // A file's answers. Each listener hears at most one: an answer after the
    // first (a loaded file read again, a failed one asked again) goes only to
    // the listeners added since the one before, that is, to the readers that
    // asked for it. A batch or list that already counted the file hears
    // nothing more.
    void dispatchComplete();
    void dispatchError(const std::string& text);

private:
    IFileInfoPtr _info;
    bool _loaded = false;
    bool _failed = false;
    uint64_t _bytesLoaded = 0;
    uint64_t _bytesTotal = 0;
    int _errorCount = 0;
    uint64_t _answeredUpTo = 0;  // listeners before this mark have heard an answer
};

}  // namespace core::assets::fileManager

#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/analytics/sdk/api/IFileSystem.h"

namespace tavrin::analytics::sdk::impl::filesystem {

// Entries of values as files "<name>.txt" in the working folder, a folder
// under the app's private storage folder. A file holds values one after the
// other, each framed as its text's length (4 bytes, big-endian), a tag ('S' a
// text, 'E' an event record as its wire JSON, 'N' none) and the text. Every
// write goes to a temporary file that is synced and renamed over the entry,
// so a crash leaves the old entry or the new one, never half of one.
//
// Entry names are 1 to 64 of [A-Za-z0-9-]; the working folder is a relative
// path without "." or ".." parts, so nothing is read, written or deleted
// outside it. An entry that cannot be read while the stored events are
// loaded is moved into "damaged/" (kept for support) with a log line naming it,
// and, unless it is one of the environment's id entries, reported as a lost
// event ("analytics.dropped", reason "corrupted").
class DeviceFileSystem : public api::IFileSystem {
public:
    static constexpr const char* DAMAGED_FOLDER = "damaged";
    static constexpr const char* EXTENSION = ".txt";
    // The debug log entry; it is never loaded as a stored event.
    static constexpr const char* LOG_ENTRY = "log";
    // A stored file or value larger than this is not read.
    static constexpr size_t MAX_FILE_BYTES = size_t(8) << 20;

    // `storageRoot`: the app's private storage folder; empty takes
    // applicationStorageDirectory(). With none every operation fails with a
    // log line.
    explicit DeviceFileSystem(std::optional<std::string> workingFolder = std::nullopt,
                              std::filesystem::path storageRoot = {});

    // The app's private storage folder (the data folder); set once at start-up.
    static const std::filesystem::path& applicationStorageDirectory();
    static void setApplicationStorageDirectory(std::filesystem::path folder);

    void initialize(const std::string& workingFolder) override;
    std::vector<EventMessagePtr> loadStorage() override;
    bool saveData(const std::string& dataName, const api::StoredValue& value) override;
    bool addData(const std::string& dataName, const api::StoredValue& value) override;
    std::optional<api::StoredValue> loadData(const std::string& dataName) override;
    void clearData(const std::optional<std::string>& dataName = std::nullopt) override;
    api::StoredValue loadOrSetDefaultData(const std::string& dataName, const api::StoredValue& value) override;
    void clear() override;

    // The same reads and writes without log lines; `error` says what failed.
    std::optional<api::StoredValue> read(const std::string& dataName, std::string& error) const;
    bool write(const std::string& dataName, const api::StoredValue& value, std::string& error, bool append = false);

    // The working folder's path; empty when there is none or it is refused.
    std::filesystem::path folder() const;
    std::filesystem::path entryPath(const std::string& dataName) const;

    static bool validEntryName(std::string_view name);
    static bool validWorkingFolder(std::string_view folder);
    static std::string encode(const api::StoredValue& value);
    // Every value of a file's bytes; false (and `error`) when the bytes are not
    // such values one after the other.
    static bool decode(std::string_view bytes, std::vector<api::StoredValue>& values, std::string& error);

private:
    bool moveAside(const std::filesystem::path& file, std::string& error) const;

    std::optional<std::string> _workingFolder;
    std::filesystem::path _root;
};

}  // namespace tavrin::analytics::sdk::impl::filesystem

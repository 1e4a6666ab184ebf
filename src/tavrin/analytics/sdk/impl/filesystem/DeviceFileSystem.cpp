/*
 * Stores values as framed records in files and turns them back into values. The public saves, adds
 * and loads wrap write and read and add the log line; both resolve the name through entryPath,
 * which gives an empty path when the folder or the name is refused. encode and decode are two
 * halves of one format and must change together. loadStorage lists the folder itself, keeps the
 * events whose id matches their file name and moves unreadable files aside. The shared storage
 * folder must be set before an object that relies on it is constructed.
 */
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"

namespace tavrin::analytics::sdk::impl::filesystem {

namespace fs = std::filesystem;
using api::StoredValue;

namespace {

void logError(const std::string& operation, const std::string& message) {
    platform::log::warning(Trace::LOG, "DeviceFileSystem => " + operation + ": ERROR = " + message);
}

// Reads the current errno, so it must run before another system call can overwrite it.
std::string errnoText() { return std::strerror(errno); }

// A single write may take fewer bytes than asked, so the loop continues from the count already
// done. An interrupted call is repeated; another error ends it with errno still set for the
// caller.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Fills `bytes` only on success and `error` only on failure. A path whose type cannot be
// determined is reported as no file, like a missing one.
bool readFile(const fs::path& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "no file " + path.filename().string();
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.filename().string() + ": " + ec.message();
        return false;
    }
    // Checked before the content is brought into memory; a file of exactly MAX_FILE_BYTES still
    // passes.
    if (size > DeviceFileSystem::MAX_FILE_BYTES) {
        error = path.filename().string() + " is larger than " + std::to_string(DeviceFileSystem::MAX_FILE_BYTES) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.filename().string();
        return false;
    }
    std::ostringstream text;
    // With an empty file this sets the fail state of `text`, not of `in`, so the read still
    // succeeds with an empty string and the callers decide what emptiness means.
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path.filename().string();
        return false;
    }
    bytes = text.str();
    return true;
}

}  // namespace

namespace {
// A function-local static is built on first use, so the folder can be set or read during static
// initialization in another source file.
fs::path& storageDirectory() {
    static fs::path folder;
    return folder;
}
}  // namespace

const fs::path& DeviceFileSystem::applicationStorageDirectory() { return storageDirectory(); }

void DeviceFileSystem::setApplicationStorageDirectory(fs::path folder) { storageDirectory() = std::move(folder); }

// The shared folder is copied here; setting it later does not reach objects that already exist.
DeviceFileSystem::DeviceFileSystem(std::optional<std::string> workingFolder, fs::path storageRoot)
    : _workingFolder(std::move(workingFolder)),
      _root(storageRoot.empty() ? applicationStorageDirectory() : std::move(storageRoot)) {}

// The first folder wins: one given to the constructor or to an earlier call stays. It is not
// checked here but in folder(), at each use.
void DeviceFileSystem::initialize(const std::string& workingFolder) {
    if (!_workingFolder) _workingFolder = workingFolder;
}

// Neither dot nor slash is allowed, so a name cannot form a path or bring its own extension.
bool DeviceFileSystem::validEntryName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

bool DeviceFileSystem::validWorkingFolder(std::string_view folder) {
    if (folder.empty() || folder.front() == '/') return false;
    size_t from = 0;
    // The bound is <= so that a trailing slash is seen as an empty last part: for "a/", `from`
    // becomes 2, equal to the size, and the empty part is refused. For "a/b" it ends at 4 and the
    // loop stops.
    while (from <= folder.size()) {
        size_t slash = folder.find('/', from);
        if (slash == std::string_view::npos) slash = folder.size();
        const std::string_view part = folder.substr(from, slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.'))
                return false;
        from = slash + 1;
    }
    return true;
}

fs::path DeviceFileSystem::folder() const {
    if (_root.empty() || !_workingFolder || !validWorkingFolder(*_workingFolder)) return {};
    return _root / *_workingFolder;
}

// Callers must test for an empty path, which stands for a refused folder or a refused name alike.
fs::path DeviceFileSystem::entryPath(const std::string& dataName) const {
    const fs::path dir = folder();
    if (dir.empty() || !validEntryName(dataName)) return {};
    return dir / (dataName + EXTENSION);
}

// A null event pointer is stored like no value, with tag 'N' and length 0. The text "de" becomes
// 00 00 00 02, 'S', 'd', 'e': seven bytes, with the length counting bytes and not characters.
std::string DeviceFileSystem::encode(const StoredValue& value) {
    char tag = 'N';
    std::string text;
    if (const auto* s = std::get_if<std::string>(&value)) {
        tag = 'S';
        text = *s;
    } else if (const auto* m = std::get_if<EventMessagePtr>(&value); m && *m) {
        tag = 'E';
        text = (*m)->toJsonText();
    }
    const uint32_t n = uint32_t(text.size());
    std::string out;
    out.reserve(5 + text.size());
    out.push_back(char((n >> 24) & 0xFF));
    out.push_back(char((n >> 16) & 0xFF));
    out.push_back(char((n >> 8) & 0xFF));
    out.push_back(char(n & 0xFF));
    out.push_back(tag);
    out += text;
    return out;
}

// Values decoded before a bad frame stay in `values`, so the callers ignore the vector when this
// returns false. Empty input succeeds and adds none.
bool DeviceFileSystem::decode(std::string_view bytes, std::vector<StoredValue>& values, std::string& error) {
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 5) {
            error = "a value's frame is cut short at byte " + std::to_string(at);
            return false;
        }
        // The cast to unsigned char stops bytes from 0x80 up being sign-extended where char is
        // signed: a length of 200 is the byte C8, which would otherwise widen to FFFFFFC8. The
        // lambda sees `at` by reference, so the header must be read before `at` moves on.
        const auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
        const uint32_t n = (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
        const char tag = bytes[at + 4];
        at += 5;
        // Comparing with the bytes left, instead of adding n to `at`, cannot overflow. In a
        // seven-byte file a claimed length of 3 fails, since only 2 bytes follow the header.
        if (n > bytes.size() - at) {
            error = "a value claims " + std::to_string(n) + " bytes where " + std::to_string(bytes.size() - at) + " are left";
            return false;
        }
        const std::string text(bytes.substr(at, n));
        at += n;
        switch (tag) {
            case 'N':
                if (n != 0) {
                    error = "an empty value carries bytes";
                    return false;
                }
                values.emplace_back(std::monostate{});
                break;
            case 'S': values.emplace_back(text); break;
            case 'E': {
                std::string why;
                EventMessagePtr m = EventMessage::fromJsonText(text, &why);
                if (!m) {
                    error = "an event record is unreadable (" + why + ")";
                    return false;
                }
                values.emplace_back(std::move(m));
                break;
            }
            default: error = "unknown value tag"; return false;
        }
    }
    return true;
}

// Returns the first value only, yet the whole file must decode: a damaged frame further back makes
// the read fail too.
std::optional<StoredValue> DeviceFileSystem::read(const std::string& dataName, std::string& error) const {
    const fs::path path = entryPath(dataName);
    if (path.empty()) {
        // An empty path does not tell which check failed, so folder() is asked again to choose the
        // message.
        error = folder().empty() ? "no usable working folder" : "refused entry name";
        return std::nullopt;
    }
    std::string bytes;
    if (!readFile(path, bytes, error)) return std::nullopt;
    std::vector<StoredValue> values;
    if (!decode(bytes, values, error)) {
        error = path.filename().string() + ": " + error;
        return std::nullopt;
    }
    if (values.empty()) {
        error = path.filename().string() + " is empty";
        return std::nullopt;
    }
    return values.front();
}

// An append also rewrites the whole file, old bytes first, so it has the same all-or-nothing
// result as a plain write, at a cost that grows with the entry.
bool DeviceFileSystem::write(const std::string& dataName, const StoredValue& value, std::string& error, bool append) {
    const fs::path path = entryPath(dataName);
    if (path.empty()) {
        error = folder().empty() ? "no usable working folder" : "refused entry name";
        return false;
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create the working folder: " + ec.message();
        return false;
    }
    std::string bytes;
    if (append && fs::exists(path, ec)) {
        // When the old content cannot be read, or is larger than MAX_FILE_BYTES, the append fails
        // and the entry stays as it was. The old bytes are copied without being decoded.
        if (!readFile(path, bytes, error)) return false;
    }
    bytes += encode(value);
    // The temporary file lies beside the entry because rename replaces a file atomically only
    // within one file system. Its ending lets loadStorage recognize a leftover.
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + path.filename().string() + ": " + errnoText();
        return false;
    }
    // The data must be synced before the rename, or a power loss could leave the entry's name on
    // content that never reached the disk.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close may change errno; it is used only when writing or syncing failed.
    const std::string why = errnoText();
    ::close(fd);
    // The rename is tried only after a complete write, so a failed one leaves the old entry
    // untouched.
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path.filename().string() + ": " + (written ? errnoText() : why);
        ::unlink(temp.c_str());
        return false;
    }
    // The folder is not synced after the rename: only a power loss right
    // after it can take the new entry back (a crash of the game cannot).
    return true;
}

bool DeviceFileSystem::saveData(const std::string& dataName, const StoredValue& value) {
    std::string error;
    if (write(dataName, value, error)) return true;
    logError("saveData", error);
    return false;
}

// Creates the entry when it does not exist yet; otherwise the value goes behind those already
// there, where loadData does not return it but decode does.
bool DeviceFileSystem::addData(const std::string& dataName, const StoredValue& value) {
    std::string error;
    if (write(dataName, value, error, true)) return true;
    logError("addData", error);
    return false;
}

std::optional<StoredValue> DeviceFileSystem::loadData(const std::string& dataName) {
    std::string error;
    auto value = read(dataName, error);
    if (!value) logError("loadData", error);
    return value;
}

// A stored 'N' value counts as missing and is replaced by the default. The default is returned
// even when saving it fails, so the caller gets a value but a later call may find none stored.
StoredValue DeviceFileSystem::loadOrSetDefaultData(const std::string& dataName, const StoredValue& value) {
    auto loaded = loadData(dataName);
    if (!loaded || std::holds_alternative<std::monostate>(*loaded)) {
        saveData(dataName, value);
        return value;
    }
    return *loaded;
}

// With a name one entry is deleted; without one the whole working folder goes, including the files
// set aside in "damaged/". Deleting something that does not exist is no error and logs nothing.
void DeviceFileSystem::clearData(const std::optional<std::string>& dataName) {
    std::error_code ec;
    if (dataName) {
        const fs::path path = entryPath(*dataName);
        if (path.empty()) {
            logError("clearData", folder().empty() ? "no usable working folder" : "refused entry name");
            return;
        }
        fs::remove(path, ec);
        if (ec) logError("clearData", "cannot delete " + path.filename().string() + ": " + ec.message());
        return;
    }
    const fs::path dir = folder();
    if (dir.empty()) {
        // An empty or escaping working folder would name the storage folder
        // itself or a place outside it: nothing is deleted.
        logError("clearData", "refused to delete a working folder that is empty or outside the storage folder");
        return;
    }
    if (!fs::is_directory(dir, ec)) return;
    fs::remove_all(dir, ec);
    if (ec) logError("clearData", "cannot delete the working folder: " + ec.message());
}

void DeviceFileSystem::clear() { clearData(std::nullopt); }

// The subfolder keeps the file out of later loads, since loadStorage does not descend into
// folders.
bool DeviceFileSystem::moveAside(const fs::path& file, std::string& error) const {
    std::error_code ec;
    const fs::path aside = file.parent_path() / DAMAGED_FOLDER;
    fs::create_directories(aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    fs::path target = aside / file.filename();
    // A rename would replace an earlier damaged file of the same name, so the later one gets the
    // time in milliseconds appended, as in "abc.txt-1700000000000".
    if (fs::exists(target, ec))
        target = aside / (file.filename().string() + "-" + std::to_string(platform::runtime::wallClock().nowEpochMs()));
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

// Throws when the folder is refused, missing or cannot be opened for listing; a single bad file is
// set aside and the rest still load. The messages come in the order of the directory listing,
// which is unspecified.
std::vector<EventMessagePtr> DeviceFileSystem::loadStorage() {
    const fs::path dir = folder();
    if (dir.empty()) throw std::runtime_error("no usable working folder");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw std::runtime_error("the working folder does not exist");
    std::vector<EventMessagePtr> messages;
    fs::directory_iterator it(dir, ec);
    if (ec) throw std::runtime_error("cannot list the working folder: " + ec.message());
    // The paths are collected first because the loop below deletes and moves files, and changing a
    // folder while iterating over it gives unspecified results.
    std::vector<fs::path> files;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError)) files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        if (name.size() > 4 && name.ends_with(".tmp")) {
            // A write cut short by a crash: the entry itself holds the old value.
            fs::remove(file, ec);
            continue;
        }
        if (!name.ends_with(EXTENSION)) continue;
        const std::string stem = name.substr(0, name.size() - std::strlen(EXTENSION));
        // The log and files with foreign names are left where they are, without being read.
        if (stem == LOG_ENTRY || !validEntryName(stem)) continue;
        std::string error, bytes;
        std::vector<StoredValue> values;
        bool ok = readFile(file, bytes, error) && decode(bytes, values, error);
        if (ok && values.empty()) {
            ok = false;
            error = "it is empty";
        }
        std::optional<std::string> eventName;
        if (ok) {
            const auto* m = std::get_if<EventMessagePtr>(&values.front());
            if (!m) continue;  // the id entries hold texts
            // A message's id must lead back to its own file through entryPath, so a record with id
            // "abd" in "abc.txt" is treated as damaged even though it decodes.
            if (!*m || !(*m)->eventId || *(*m)->eventId != stem) {
                ok = false;
                error = "the record's id is not its file's name";
                if (*m) eventName = (*m)->eventName;
            } else {
                messages.push_back(*m);
                continue;
            }
        }
        // A stored event is lost with the file; the environment's id entries are no events.
        if (stem != environment::DeviceEnvironment::USER_ID_ENTRY && stem != environment::DeviceEnvironment::DEVICE_ID_ENTRY)
            Trace::dropped(eventName, "corrupted");
        // If the move fails the file stays in place, and the next load meets it and reports it
        // again.
        std::string moveError;
        if (moveAside(file, moveError))
            platform::log::warning(Trace::LOG, "DeviceFileSystem => loadStorage: " + name + " cannot be read (" + error +
                                                   "); moved to " + DAMAGED_FOLDER + "/");
        else
            platform::log::warning(Trace::LOG, "DeviceFileSystem => loadStorage: " + name + " cannot be read (" + error +
                                                   ") nor moved aside (" + moveError + "); skipped");
    }
    platform::log::info(Trace::LOG, "DeviceFileSystem => loadStorage:: messages.length=" + std::to_string(messages.size()));
    return messages;
}

}  // namespace tavrin::analytics::sdk::impl::filesystem

/*
 * Loads and saves named JSON objects, as files under a folder or, when the folder is empty, in a
 * map that ends with the object. A load parses the file and runs the caller's check on it; a fault
 * sends the file through the move aside and, if the check could mend the state, the rest straight
 * back through a save. Saves to a file end in one routine that writes, syncs and renames, which
 * callers can also use for files of their own.
 */
#include "platform/native/StandinStore.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"

namespace platform::native {
namespace {
constexpr const char* LOG = "standin";
namespace fs = std::filesystem;

bool syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
}  // namespace

StandinStore::StandinStore(std::string folder) : _folder(std::move(folder)) {}

std::string StandinStore::path(const std::string& name) const {
    return _folder.empty() ? std::string() : (fs::path(_folder) / (name + ".json")).string();
}

data::Value StandinStore::load(const std::string& name, const Check& check) {
    if (_folder.empty()) {
        auto it = _memory.find(name);
        return it == _memory.end() ? data::Value(data::Dict()) : it->second;
    }
    const std::string file = path(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) return data::Value(data::Dict());
    std::ifstream in(file, std::ios::binary);
    std::string fault;
    data::Value v;
    if (!in) {
        fault = std::string("cannot be read: ") + std::strerror(errno);
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        v = data::Value::parse(text.str(), &error);
        if (!error.empty())
            fault = "is not JSON (" + error + ")";
        else if (!v.isMap())
            fault = "is not a JSON object";
    }
    if (!fault.empty()) {
        setAside(file, fault, "starting from an empty state");
        return data::Value(data::Dict());
    }
    std::vector<std::string> faults;
    if (check) check(v, faults);
    if (faults.empty()) return v;
    std::string all;
    for (const std::string& f : faults) all += (all.empty() ? "" : "; ") + f;
    // The move comes before the save: the other way round, the mended state would replace the
    // damaged file and then be the one moved aside.
    setAside(file, "is damaged: " + all, "the rest of it is kept");
    save(name, v);
    return v;
}

void StandinStore::keepRecords(data::Value& state, const char* member,
                               const std::function<std::string(const data::Value&)>& faultOf,
                               std::vector<std::string>& faults) {
    if (!state.isMap() || std::as_const(state)[member].isNull()) return;
    data::Value& list = state[member];
    if (!list.isList()) {
        faults.push_back(std::string("\"") + member + "\" is not a list");
        state.map().erase(member);
        return;
    }
    data::List kept;
    // The index counts places in the loaded list, not in the kept one: with records 0, 1 and 2 and
    // a fault in 1, two are kept and the text says record 1.
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string fault = faultOf(list.at(i));
        if (fault.empty())
            kept.push_back(list.at(i));
        else
            faults.push_back("record " + std::to_string(i) + " of \"" + member + "\" " + fault);
    }
    list = data::Value(std::move(kept));
}

void StandinStore::setAside(const std::string& file, const std::string& fault, const std::string& outcome) {
    const std::string aside = file + ".damaged-" + std::to_string(runtime::wallClock().nowEpochMs());
    std::error_code ec;
    fs::rename(file, aside, ec);
    log::warning(LOG, "stand-in file " + file + " " + fault + ": " + outcome + "; " +
                          (ec ? "the file could not be moved aside (" + ec.message() + ")" : "the file is kept as " + aside));
}

bool StandinStore::save(const std::string& name, const data::Value& object) {
    if (_folder.empty()) {
        _memory[name] = object;
        return true;
    }
    std::error_code ec;
    // A folder that could not be made shows up in the write below, which then fails with its own
    // message.
    fs::create_directories(_folder, ec);
    std::string error;
    if (writeAtomically(path(name), object.toJson().dump(2) + "\n", &error)) return true;
    log::error(LOG, "stand-in state " + path(name) + " could not be written: " + error);
    return false;
}

bool StandinStore::writeAtomically(const std::string& path, const std::string& text, std::string* error,
                                   unsigned mode) {
    const fs::path target(path);
    // The temporary file sits beside the target, because a rename cannot cross file systems; the
    // process id keeps two processes from writing into the same one.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    auto fail = [&](const std::string& what) {
        // The message is built first, as close and unlink may change errno.
        if (error) *error = what + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (fd < 0) return fail("cannot create " + temp);
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + temp);
        }
        // A write may take less than asked: of 10 bytes with 6 taken, the next turn sends the last
        // 4 from offset 6.
        done += size_t(n);
    }
    if (::fsync(fd) != 0) return fail("cannot sync " + temp);
    if (::close(fd) != 0) {
        // The descriptor must not be closed a second time by fail, since its number may already
        // belong to another file.
        fd = -1;
        return fail("cannot close " + temp);
    }
    fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename " + temp);
    // The rename changes the folder's entries, so the folder is synced as well. The new file is in
    // place by now, and the answer is true either way.
    syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return true;
}

}  // namespace platform::native

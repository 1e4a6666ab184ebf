#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace platform::native {

// The state a device SDK keeps across restarts, one JSON object per stand-in
// in `<data>/standins/<name>.json`. Writes go to a temporary file that is
// synced and renamed over the old one, so a crash leaves the old state or the
// new, never half of one. Without a folder the state lives in memory.
class StandinStore {
public:
    explicit StandinStore(std::string folder = {});

    const std::string& folder() const { return _folder; }
    // The file behind a name (empty without a folder).
    std::string path(const std::string& name) const;

    // Mends a loaded state in place: drops what the stand-in cannot use and
    // adds one text per fault ("record 2 of \"owned\" has no productId text").
    using Check = std::function<void(data::Value& state, std::vector<std::string>& faults)>;

    // The stored object; {} when there is none. A damaged file (not a JSON
    // object, or one the check finds faults in) is moved aside as
    // `<name>.json.damaged-<epoch ms>` (kept for support) with one warning
    // naming the file and its faults; what could be used is returned (and
    // written back as the new state), else {}.
    data::Value load(const std::string& name, const Check& check = {});
    // A check's step for a member holding a list of records: a member that is
    // no list is dropped, and so is every record `faultOf` finds a fault in
    // (the empty text: none). An absent member is no fault.
    static void keepRecords(data::Value& state, const char* member,
                            const std::function<std::string(const data::Value&)>& faultOf,
                            std::vector<std::string>& faults);
    // The file moved aside as `<file>.damaged-<epoch ms>`, with the warning
    // "stand-in file <file> <fault>: <outcome>; the file is kept as ...".
    static void setAside(const std::string& file, const std::string& fault, const std::string& outcome);
    // False (and a log line naming the file) when the state could not be written.
    bool save(const std::string& name, const data::Value& object);

    // Writes `text` to `path` through a synced temporary file and a rename.
    static bool writeAtomically(const std::string& path, const std::string& text, std::string* error = nullptr,
                                unsigned mode = 0644);

private:
    std::string _folder;
    std::map<std::string, data::Value> _memory;
};

}  // namespace platform::native

#pragma once
#include <map>
#include <string>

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

    // The stored object; {} when there is none. A file that cannot be read as
    // a JSON object is moved aside as `<name>.json.damaged-<epoch ms>` (kept
    // for support) and logged, naming the file and the fault; {} is returned.
    data::Value load(const std::string& name);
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

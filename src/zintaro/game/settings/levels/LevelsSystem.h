#pragma once
// The level catalogue: every level of the level file with the player's
// progress on it. Unlock state and stars follow the high scores stored under
// "highScore_level" + index each time an entry is refreshed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"
#include "zintaro/game/settings/levels/LevelInfo.h"

namespace core::storage {
class IStorageManager;
}

namespace zintaro::game::settings::levels {

class LevelsSystem {
public:
    static constexpr const char* key_prefix = "highScore_level";

    core::storage::IStorageManager* storageManager() const { return _storageManager; }
    void setStorageManager(core::storage::IStorageManager* storage) { _storageManager = storage; }

    // Builds the catalogue from the level file's text and refreshes every entry.
    // Returns the load error (naming the file, level and fault) or the empty
    // text; on an error the catalogue keeps what it had.
    std::string initializeFromXml(std::string_view text, std::string_view fileName);
    // Builds the catalogue from parsed levels. Reading the file again replaces
    // the catalogue; it never appends a second copy.
    void initialize(std::vector<std::unique_ptr<LevelParams>> levels);

    std::vector<LevelInfo>& levels() { return _levels; }
    const std::vector<LevelInfo>& levels() const { return _levels; }

    void updateLevelInfo(size_t i);
    // Writes levels[i].highScore, refreshes entry i and the next one.
    void saveAsLocalStore(size_t i);
    // The parameters of the level being played; null when the index is out of range.
    LevelParams* getCurrentLevel() const;
    // {"l_" + index: high score} for every level whose high score is not 0.
    platform::data::Value getAsObject() const;
    double getLevelsScoreSum() const;

private:
    double storedScore(long long index) const;

    core::storage::IStorageManager* _storageManager = nullptr;
    std::vector<LevelInfo> _levels;
};

}  // namespace zintaro::game::settings::levels

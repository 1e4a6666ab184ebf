/*
 * Keeps the level catalogue and derives each level's score, stars and playability from storage.
 * Initialization parses the levels, replaces the catalogue and refreshes its entries. Saving a
 * score writes it first and then refreshes from storage, so the stored value is the source for the
 * derived fields. The current level is looked up with the index that DataAccessor holds.
 */
#include "zintaro/game/settings/levels/LevelsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/storage/IStorageManager.h"
#include "platform/log/Log.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/SavedRecord.h"
#include "zintaro/game/settings/levels/LevelFile.h"

namespace zintaro::game::settings::levels {
namespace {
constexpr const char* LOG = "levels";

// A score cut to a whole number; not-a-number counts as 0.
int32_t wholeScore(double score) {
    if (std::isnan(score)) return 0;
    return int32_t(std::clamp(std::trunc(score), -2147483648.0, 2147483647.0));
}
}  // namespace

std::string LevelsSystem::initializeFromXml(std::string_view text, std::string_view fileName) {
    auto result = LevelFile::parse(text, fileName);
    // On a fault the catalogue in place stays untouched.
    if (!result.ok()) {
        platform::log::error(LOG, result.error);
        return result.error;
    }
    initialize(std::move(result.levels));
    return {};
}

void LevelsSystem::initialize(std::vector<std::unique_ptr<LevelParams>> levels) {
    if (!_levels.empty())
        platform::log::warning(LOG, "the level catalogue is read again: its " + std::to_string(_levels.size()) +
                                        " levels are replaced");
    _levels.clear();
    for (auto& params : levels) {
        LevelInfo info;
        info.params = std::shared_ptr<LevelParams>(std::move(params));
        _levels.push_back(std::move(info));
    }
    for (size_t i = 0; i < _levels.size(); ++i) updateLevelInfo(i);
}

double LevelsSystem::storedScore(long long index) const {
    if (!_storageManager) return std::numeric_limits<double>::quiet_NaN();
    const auto v = _storageManager->loadData(key_prefix + std::to_string(index));
    return v.isNumber() ? v.asNumber() : std::numeric_limits<double>::quiet_NaN();
}

void LevelsSystem::updateLevelInfo(size_t i) {
    if (i >= _levels.size()) return;
    LevelInfo& info = _levels[i];
    info.num = int32_t(i);
    info.highScore = storedScore((long long)i);
    const int32_t score = wholeScore(info.highScore);
    info.starsCount = info.params ? uint32_t(info.params->starsData().getStarsCountByScore(score)) : 0;
    // For level 0 this asks for index -1; the result has no effect, as the first level is playable
    // anyway.
    const int32_t previous = wholeScore(storedScore((long long)i - 1));
    // A level opens once the one before has a whole score of at least 1, or it has a score above 0
    // itself: a previous 0.5 is cut to 0 and opens nothing.
    info.isPlayableLevel = i == 0 || previous > 0 || info.highScore > 0;
}

void LevelsSystem::saveAsLocalStore(size_t i) {
    if (i >= _levels.size()) return;
    if (_storageManager) _storageManager->saveData(key_prefix + std::to_string(i), _levels[i].highScore);
    updateLevelInfo(i);
    // A new score on level 4 can open level 5, so the next entry is refreshed too.
    if (i + 1 < _levels.size()) updateLevelInfo(i + 1);
}

LevelParams* LevelsSystem::getCurrentLevel() const {
    const int current = DataAccessor::instance().currentLevel();
    if (current < 0 || size_t(current) >= _levels.size()) return nullptr;
    // The caller does not own the pointer; replacing the catalogue can end its life.
    return _levels[size_t(current)].params.get();
}

platform::data::Value LevelsSystem::getAsObject() const {
    platform::data::Dict out;
    // Not-a-number differs from 0, so a level without a stored score is written as null, while a
    // score of 0 is left out.
    for (size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i].highScore != 0) out.set("l_" + std::to_string(i), SavedRecord::number(_levels[i].highScore));
    return platform::data::Value(std::move(out));
}

double LevelsSystem::getLevelsScoreSum() const {
    double sum = 0;
    for (const auto& info : _levels) sum += info.highScore;
    return sum;
}

}  // namespace zintaro::game::settings::levels

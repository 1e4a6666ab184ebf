/*
 * Resolves a tap on a cell into the tiles it takes, trying a caged tile first, then a powerup
 * blast, then the colour group. The later steps run only when the earlier ones yield nothing, and
 * scores are booked along the way.
 */
#include "zintaro/gameplay/board/match/MatchRecognizer.h"

#include <algorithm>

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/grid/GridCell.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/BoardHelper.h"

namespace zintaro::gameplay::board::match {

std::unique_ptr<MatchResult> MatchRecognizer::getMatchResult(grid::Grid* grid, grid::GridCell* cell, bool isAdjacentSource) {
    auto result = std::make_unique<MatchResult>();
    tiles::Tile* tile = cell ? cell->tile : nullptr;
    if (!tile) return result;
    if (tile->properties().isCaged) {
        result->matchedTiles.push_back(tile);
        return result;
    }
    auto& score = game::settings::DataAccessor::instance().scoreAggregator();
    // An adjacent source skips the blast and its score, so even a powerup tile falls through to
    // its colour group.
    if (!isAdjacentSource) {
        result->powerupResult = _powerupMixer.getPowerupAffectedGroup(grid, cell);
        result->matchedTiles = result->powerupResult->tilesResult;
        result->isAdjacentActivated = result->powerupResult->isAdjacentActivated;
        // A plain tile gives an empty blast, so n is 0 here.
        const int32_t n = int32_t(result->matchedTiles.size());
        if (tile->doHavePowerupType(powerups::PowerupType::PartyBomb)) score.addPartyBombScore(n);
        score.addPowerupActivatedScore(n, tile->getPowerupsCountOnTile());
    }
    // Must be read before the colour group fills the same list.
    result->isPowerupEffected = !result->matchedTiles.empty();
    if (result->matchedTiles.empty()) {
        const auto& group = _groupFinder.getMatchableGroupForCell(grid, cell);
        auto& list = result->matchedTiles;
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            if (std::find(list.begin(), list.end(), *it) == list.end()) list.push_back(*it);
        }
        // A smaller group is still returned, but it books no score.
        if (int32_t(list.size()) >= utils::BoardHelper::MIN_GROUP_SIZE) score.addOriginalMatchScore(int32_t(list.size()));
    }
    return result;
}

}  // namespace zintaro::gameplay::board::match

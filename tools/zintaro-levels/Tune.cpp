#include "Tune.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "Rate.h"

namespace levels {

using nlohmann::json;

namespace {
// Below this many moves the longest limit tried is not shortened.
constexpr int MIN_LONGEST_LIMIT = 40;
// ST_1 leaves this share of the lowest winning score as a margin for seeds not
// tried: on fresh seeds a level's lowest win falls to a fifth of its lowest on
// the tuning seeds (a win on the last move, with small groups and no final party).
constexpr double FIRST_STAR_SHARE = 0.15;

int roundDown(double v) {
    const double step = v >= 1000 ? 100 : 10;
    return int(std::floor(v / step) * step);
}

int roundNear(double v) {
    const double step = v >= 1000 ? 100 : 10;
    return int(std::round(v / step) * step);
}

}  // namespace

double defaultTarget(LevelKind kind) {
    switch (kind) {
        case LevelKind::Tutorial:
        case LevelKind::RatePrompt: return 0.95;
        case LevelKind::Regular: return 0.6;
        case LevelKind::Hardcore: return 0.35;
    }
    return 0.5;
}

LevelParams withMoveLimit(const pugi::xml_node& level, int moves) {
    pugi::xml_document doc;
    pugi::xml_node copy = doc.append_copy(level);
    pugi::xml_node limit = copy.child("_nMovesAllowed");
    if (!limit) limit = copy.append_child("_nMovesAllowed");
    limit.text().set(moves);
    LevelParams params;
    params.initializeFromXml(copy);
    return params;
}

void starThresholds(std::vector<double> wins, double scoreRequired, int out[3]) {
    std::sort(wins.begin(), wins.end());
    const double lowest = wins.empty() ? 0 : wins.front();
    out[0] = scoreRequired > 0 ? int(scoreRequired) : std::max(10, roundDown(lowest * FIRST_STAR_SHARE));
    out[1] = roundNear(percentile(wins, 0.5));
    out[2] = roundNear(percentile(wins, 0.85));
    if (out[1] <= out[0]) out[1] = out[0] + (out[0] >= 1000 ? 100 : 10);
    if (out[2] <= out[1]) out[2] = out[1] + (out[1] >= 1000 ? 100 : 10);
}

TuneResult tune(const LevelFileView& file, int number, double target, unsigned long long firstSeed, int seeds,
                boardsim::Player::Strategy strategy, int jobs) {
    TuneResult r;
    r.level = number;
    r.target = target;
    r.firstSeed = firstSeed;
    r.seeds = seeds;
    const LevelParams& level = file.level(number);
    const pugi::xml_node node = file.node(number);
    const int current = level.movesData().movesAllowed();
    r.limited = current > 0;
    const auto list = seedRange(firstSeed, seeds);
    if (r.limited) {
        // A game follows the same path whatever the limit until the limit is
        // reached, so one run with a long limit gives the win rate of every shorter one.
        const int longest = std::max({MIN_LONGEST_LIMIT, 2 * current, current + 20});
        const LevelParams open = withMoveLimit(node, longest);
        const auto games = playGames(open, number, list, strategy, jobs);
        for (int m = 1; m <= longest; ++m) {
            int wins = 0;
            for (const auto& g : games) wins += g.won && g.movesBeforeLastTap < m;
            r.curve.push_back({m, double(wins) / double(std::max(1, seeds))});
        }
        r.moves = longest;
        for (const auto& [m, share] : r.curve) {
            if (share >= target) {
                r.moves = m;
                r.reached = true;
                break;
            }
        }
    } else {
        r.moves = current;
        r.reached = true;
    }
    // Scores at the chosen limit (the final party's bombs depend on the moves left).
    const LevelParams chosen = r.limited ? withMoveLimit(node, r.moves) : withMoveLimit(node, current);
    const auto games = playGames(chosen, number, list, strategy, jobs);
    std::vector<double> wins;
    for (const auto& g : games) {
        if (g.won) wins.push_back(g.score);
    }
    r.winRate = double(wins.size()) / double(std::max(1, seeds));
    r.lowestWinningScore = wins.empty() ? 0 : *std::min_element(wins.begin(), wins.end());
    starThresholds(wins, level.goalData().scoreRequired(), r.thresholds);
    return r;
}

std::string toXml(const TuneResult& r) {
    std::ostringstream out;
    if (r.limited) out << "<_nMovesAllowed>" << r.moves << "</_nMovesAllowed>\n";
    out << "<StarThresholds><ST_1>" << r.thresholds[0] << "</ST_1><ST_2>" << r.thresholds[1] << "</ST_2><ST_3>" << r.thresholds[2]
        << "</ST_3></StarThresholds>\n";
    out << "<!-- level " << r.level << ": won " << pct(r.winRate) << " of seeds " << r.firstSeed << " to "
        << r.firstSeed + (unsigned long long)r.seeds - 1;
    if (r.limited) out << " at " << r.moves << " moves (target " << pct(r.target) << (r.reached ? "" : ", NOT reached") << ")";
    out << "; lowest winning score " << int(r.lowestWinningScore) << " -->\n";
    if (r.limited) {
        out << "<!-- win rate by move limit:";
        for (const auto& [m, share] : r.curve) {
            if (share > 0 && (m % 2 == 0 || m == r.moves)) out << " " << m << ":" << int(std::round(share * 100));
        }
        out << " -->\n";
    }
    return out.str();
}

json toJson(const TuneResult& r) {
    json curve = json::array();
    for (const auto& [m, share] : r.curve) curve.push_back({{"moves", m}, {"winRate", share}});
    json doc{{"level", r.level},
             {"target", r.target},
             {"firstSeed", r.firstSeed},
             {"seeds", r.seeds},
             {"winRate", r.winRate},
             {"reached", r.reached},
             {"starThresholds", {r.thresholds[0], r.thresholds[1], r.thresholds[2]}},
             {"lowestWinningScore", r.lowestWinningScore},
             {"curve", curve},
             {"xml", toXml(r)}};
    if (r.limited) doc["movesAllowed"] = r.moves;
    return doc;
}

}  // namespace levels

/*
 * Turns a finished rating into one Markdown document, written from top to bottom to the caller's
 * stream; no game is played and no rating figure is recomputed here. The band rows are built
 * first, because the headline, the band table and the fault lists below it all read the same rows.
 * The later sections mix two sources: win rates, scores and checks come from the rating, while
 * silhouettes, first appearances and the special levels are read from the level file itself. An
 * empty weak strategy removes the weak player's column from each table that has one.
 */
#include "Report.h"

#include <algorithm>
#include <map>

#include "Campaign.h"

namespace levels {

namespace {

// A bare pipe would end a Markdown table cell, so each one gets a backslash: "a|b" becomes "a\|b".
// Other characters pass through unchanged.
std::string cellText(const std::string& s) {
    std::string out;
    for (char ch : s) out += ch == '|' ? std::string("\\|") : std::string(1, ch);
    return out;
}

std::string seedsText(const Rating& r) {
    // The last seed is inclusive, hence the minus one: 200 seeds from 10000 read "seeds 10000 to
    // 10199".
    return "seeds " + std::to_string(r.firstSeed) + " to " + std::to_string(r.firstSeed + (unsigned long long)r.seeds - 1);
}

// One table row of a band: its rule, whether it holds, and its faults.
struct BandRow {
    BandRow(std::string name_, std::string rule_, bool judged_ = true) : name(std::move(name_)), rule(std::move(rule_)), judged(judged_) {}
    std::string name, rule;
    bool judged;
    std::vector<std::string> faults;
};

// Gathers the rows in printing order: floors, stars, the campaign's bands as the rating judged
// them, then lint. The first two are split out of each level's `outOfBand` list, so they must be
// filled before they are copied into the result.
std::vector<BandRow> bandRows(const Rating& r) {
    std::vector<BandRow> rows;
    BandRow floors{"floors",
                   "the tutorial levels (1, 2, 3, 6, 7, 14, 33) and the rate-prompt levels (18, 37) are won in at least " +
                       pct(winRateFloor(LevelKind::Tutorial)) + " of the games, every other regular level in " +
                       pct(winRateFloor(LevelKind::Regular)) + ", the hardcore levels in " + pct(winRateFloor(LevelKind::Hardcore)) +
                       "; every game goes on to its end; level 1's tutorial checks hold on every seed, level 6's on 80 %"};
    BandRow stars{"stars", "every win earns a star: ST_1 is at or below the lowest winning score"};
    for (const auto& l : r.levels) {
        for (const auto& why : l.outOfBand) {
            // The wording of the reason picks the row: one containing "no star" goes to stars,
            // anything else to floors. Rewording that reason where the rating writes it would move
            // the fault to the wrong band.
            const bool star = why.find("no star") != std::string::npos;
            (star ? stars : floors).faults.push_back("level " + std::to_string(l.level) + ": " + why);
        }
    }
    rows.push_back(floors);
    rows.push_back(stars);
    for (const auto& b : r.bands) {
        BandRow row(b.name, b.rule, b.judged);
        // Level 0 marks a fault of the campaign as a whole, which gets no "level N: " prefix.
        for (const auto& [level, why] : b.faults) row.faults.push_back((level ? "level " + std::to_string(level) + ": " : "") + why);
        rows.push_back(row);
    }
    BandRow rules("lint", "the file's other rules at the rated levels (`zintaro-levels lint`): the form of each level, the end of "
                          "the regular levels, the first appearances and the tutorial levels' shapes");
    rules.faults = r.lintErrors;
    rows.push_back(rules);
    return rows;
}

}  // namespace

void writeReport(const LevelFileView& file, const Rating& r, const std::string& command, const std::string& picture,
                 std::ostream& out) {
    const std::string weak = r.weakStrategy;
    out << "# Level rating\n\n";
    out << "`zintaro-levels rate` of `" << file.path << "`: " << r.levels.size() << " levels, " << seedsText(r) << " ("
        << r.seeds << " games a level for each player): the strong player `" << r.strategy
        << "`, the tutorial played as its instructions ask";
    if (!weak.empty()) out << ", and the weak player `" << weak << "`";
    out << ". Tuning (`zintaro-levels tune`) plays seeds " << TUNING_FIRST_SEED << " to " << TUNING_FIRST_SEED + 199
        << ", apart from these. Regenerate with `" << command << "`.\n\n";

    const auto rows = bandRows(r);
    std::vector<std::string> broken;
    // Only faults count here, so a band that was not judged and has none is not listed among the
    // broken ones.
    for (const auto& row : rows) {
        if (!row.faults.empty()) broken.push_back(row.name);
    }
    if (broken.empty()) {
        out << "**Every band holds.**\n\n";
    } else {
        std::string names;
        for (const auto& b : broken) names += (names.empty() ? "" : ", ") + b;
        out << "**" << broken.size() << " of " << rows.size() << " bands do not hold: " << names << ".**\n\n";
    }
    if (!picture.empty()) {
        out << "![Win rate by level, both players](" << picture << ")\n\n";
    }

    out << "## Bands\n\n| band | rule | |\n|---|---|---|\n";
    for (const auto& row : rows) {
        // The judged flag is tested before the faults, since an empty fault list means "holds"
        // only for a band that was judged.
        out << "| " << row.name << " | " << cellText(row.rule) << " | "
            << (!row.judged ? "not judged (the rating does not cover it)"
                            : row.faults.empty() ? "holds" : "**does not hold** (" + std::to_string(row.faults.size()) + ")")
            << " |\n";
    }
    // The reasons are list items rather than table cells, so they are written without escaping.
    for (const auto& row : rows) {
        if (row.faults.empty()) continue;
        out << "\n" << row.name << ":\n\n";
        for (const auto& why : row.faults) out << "- " << why << "\n";
    }

    out << "\n## Zones\n\n| zone | levels | median win rate | target |";
    if (!weak.empty()) out << " `" << weak << "` median |";
    out << " board silhouettes | meters: levels offering each powerup |\n|---|---|---|---|";
    if (!weak.empty()) out << "---|";
    out << "---|---|\n";
    // Computed from the file alone, so these columns do not depend on which levels were rated.
    const auto variety = zoneVariety(file);
    for (const auto& z : r.zones) {
        // A zone without rated levels has no median to show; one rated only in part is marked, as
        // its median speaks for those levels alone. The target table is indexed by zone number,
        // and a zone past its end gets the relative rule instead.
        out << "| " << z.zone << " | " << z.firstLevel << "–" << z.lastLevel << " | "
            << (z.levels ? pct(z.medianWinRate) + (z.whole ? "" : " (part)") : "not rated") << " | "
            << (size_t(z.zone) < std::size(ZONE_TARGETS) ? "about " + pct(ZONE_TARGETS[size_t(z.zone)])
                                                         : "each below zone 3's median")
            << " |";
        if (!weak.empty()) out << " " << (z.levels ? pct(z.weakMedianWinRate) : "") << " |";
        std::string shapes, meters;
        // Finds the zone's entry by number; without one, both cells stay empty.
        for (const auto& v : variety) {
            if (v.zone != z.zone) continue;
            shapes = std::to_string(v.silhouettes);
            for (const auto& [name, levels] : v.powerups) meters += (meters.empty() ? "" : ", ") + name + " " + std::to_string(levels);
        }
        out << " " << shapes << " | " << meters << " |\n";
    }
    // An unset value means the comparison was not made, and the sentence is then left out rather
    // than printed as a failure.
    if (r.zonesFalling) out << "\nThe median win rate " << (*r.zonesFalling ? "falls" : "does **not** fall") << " zone by zone.\n";
    int end = 0;
    std::vector<int> hardcore;
    // Scans every level of the file, rated or not, so a partial rating gives the same paragraph.
    for (int n = 1; n <= file.count(); ++n) {
        if (file.level(n).isRegularLevelsEnd()) end = n;
        if (file.level(n).isHardcoreLevel()) hardcore.push_back(n);
    }
    out << "\nThe regular levels end at level " << end << " (`_bIsRegularLevelsEnd` \"true\", the only level with it). ";
    // The check also guards front() and back(), which need a non-empty list. The sentence is built
    // from the two ends and the first level's zone, so it relies on the hardcore levels being
    // consecutive and in one zone.
    if (!hardcore.empty()) {
        out << hardcore.size() << " hardcore levels follow (`_bIsHardcoreLevel` \"true\"): levels " << hardcore.front() << " to "
            << hardcore.back() << ", all in zone " << zoneOf(hardcore.front()) << ".";
    }
    const auto run = longestGoalRun(file);
    if (!run.kind.empty()) {
        out << " The longest run of one goal kind: " << run.kind << " on levels " << run.first << " to " << run.last << ".";
    }
    out << "\n";

    out << "\n## First appearances\n\nEach feature's first level, how often it is won, and whether the "
        << TEACHING_REPEATS << " levels after it use the feature again.\n\n";
    out << "| feature | introduced at | first level in the file | won | zone median |";
    if (!weak.empty()) out << " `" << weak << "` won |";
    out << " used again after it | |\n|---|---|---|---|---|";
    if (!weak.empty()) out << "---|";
    out << "---|---|\n";
    const auto& list = features();
    // Parallel to the feature list: the same index gives the feature's first level in the file, or
    // 0 when no level uses it.
    const auto first = firstLevels(file);
    for (size_t f = 0; f < list.size(); ++f) {
        const std::string due = list[f].firstLevel ? std::to_string(list[f].firstLevel) : "free";
        // A feature with no prescribed level (0) may appear anywhere; the others must appear first
        // exactly where they are due.
        const bool ok = !list[f].firstLevel || first[f] == list[f].firstLevel;
        // Null when the feature is absent or its first level was not rated; the win rate cells
        // then stay blank.
        const LevelRating* l = first[f] ? r.level(first[f]) : nullptr;
        std::string again;
        // The test of first[f] keeps an absent feature from being checked from level 1 on, and the
        // minimum stops at the file's last level. With a first level of 7 and two repeats, levels
        // 8 and 9 are listed, each marked "no" if it lacks the feature.
        for (int n = first[f] + 1; first[f] && n <= std::min(file.count(), first[f] + TEACHING_REPEATS); ++n) {
            again += (again.empty() ? "" : ", ") + std::to_string(n) + (hasFeature(file.level(n), f) ? "" : " **no**");
        }
        // The zones are indexed by zone number here, so the rating must hold them in order from
        // zone 0 without gaps.
        out << "| " << cellText(list[f].name) << " | " << due << " | " << (first[f] ? std::to_string(first[f]) : "none") << " | "
            << (l ? pct(l->winRate()) : "") << " | " << (l ? pct(r.zones[size_t(l->zone)].medianWinRate) : "") << " |";
        if (!weak.empty()) out << " " << (l ? pct(l->weakWinRate()) : "") << " |";
        out << " " << again << " | " << (ok ? "ok" : "**differs**") << " |\n";
    }

    out << "\n## Tutorial checks\n\n| level | check | held on |\n|---|---|---|\n";
    for (const auto& l : r.levels) {
        for (const auto& [name, t] : l.checks) {
            out << "| " << l.level << " | " << name << " | " << t.passed << " of " << t.total << " seeds (" << pct(t.rate()) << ") |\n";
        }
    }

    out << "\n## Levels\n\nWon: the strong player's win rate";
    if (!weak.empty()) out << ", then the weak player's";
    out << ". Moves: the median moves used over all games, and to a win. Score: percentiles 10, 50 and 90 of all games; the "
        << "lowest winning score against ST_1. Stars: wins with 1, 2 and 3 stars. Ends: how the games ended (NO_MATCHABLE_TILES: no "
        << "possible move).\n\n";
    // Header, separator and rows must agree on the column count: 13, or 14 with the weak player,
    // whose cell always follows "won".
    out << "| level | zone | kind | goal | moves | won |";
    if (!weak.empty()) out << " `" << weak << "` |";
    out << " floor | moves used / to win | score p10 / p50 / p90 | lowest win / ST_1 | stars 1/2/3 | ends | band |\n";
    out << "|---|---|---|---|---|---|";
    if (!weak.empty()) out << "---|";
    out << "---|---|---|---|---|---|---|\n";
    for (const auto& l : r.levels) {
        std::string ends;
        for (const auto& [reason, count] : l.reasons) {
            std::string shortReason = reason;
            // The prefix is 16 characters long, so "GAMEOVER_REASON_NO_MATCHABLE_TILES" is shown
            // as "NO_MATCHABLE_TILES"; reasons without it, such as "TUTORIAL_NEXT_LEVEL", stay
            // whole.
            if (shortReason.rfind("GAMEOVER_REASON_", 0) == 0) shortReason = shortReason.substr(16);
            ends += (ends.empty() ? "" : ", ") + shortReason + " " + std::to_string(count);
        }
        std::string band = "in";
        // Out of band means at least one of the two lists has an entry, so front() is valid on the
        // one chosen. A floor reason takes precedence, and only the first is shown.
        if (!l.inBand()) band = "**out**: " + (l.outOfBand.empty() ? l.campaign.front() : l.outOfBand.front());
        out << "| " << l.level << " | " << l.zone << " | " << kindName(l.kind) << " | " << cellText(l.goal) << " | "
            << (l.movesAllowed > 0 ? std::to_string(l.movesAllowed) : "none") << " | " << pct(l.winRate()) << " |";
        if (!weak.empty()) out << " " << pct(l.weakWinRate()) << " |";
        // Without a win the lowest winning score is just 0, so "none" is printed instead. Wins
        // with no star, in stars[0], are not shown, so the three star counts can add up to less
        // than the wins.
        out << " " << pct(l.floor) << " | " << num(l.medianMovesUsed) << " / " << num(l.medianMovesToWin) << " | " << num(l.scoreP10)
            << " / " << num(l.scoreP50) << " / " << num(l.scoreP90) << " | " << (l.wins ? num(l.lowestWinningScore) : "none") << " / "
            << l.firstStar << " | " << l.stars[1] << "/" << l.stars[2] << "/" << l.stars[3] << " | " << ends << " | "
            << cellText(band) << " |\n";
    }
}

}  // namespace levels

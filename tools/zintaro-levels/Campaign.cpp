/*
 * Judges a level file as one campaign: how it introduces features, how it varies goals, layouts
 * and meters, and how win rates run from zone to zone once it has been played. campaignFindings
 * works from the file alone. judgeCampaign takes those findings, keeps the ones that fall on rated
 * levels, and adds its own checks on the played results to fill the rating's bands. Levels count
 * from 1 and zones from 0 throughout. judgeCampaign replaces the bands but appends to the levels'
 * campaign notes, so a second run on the same rating would repeat those notes.
 */
#include "Campaign.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <set>

namespace levels {

namespace {

// Both ends are inclusive level numbers.
struct ZoneSpan {
    int zone, first, last;
};

// The zones the file holds whole (every level from the zone's first to its last).
std::vector<ZoneSpan> wholeZones(const LevelFileView& file) {
    // A zone ends just before the next one starts, and the last zone ends with the file. With
    // starts 1 and 21, a file of 30 levels gives 1 to 20 and 21 to 30. A file of 15 gives none:
    // zone 0 would need level 20, and the last zone's end, 15, lies before its start. The last
    // zone therefore counts as whole from its first level on.
    const auto starts = zoneStarts();
    std::vector<ZoneSpan> zones;
    for (size_t z = 0; z < starts.size(); ++z) {
        const bool last = z + 1 == starts.size();
        const int end = last ? file.count() : starts[z + 1] - 1;
        if (end <= file.count() && end >= starts[z]) zones.push_back({int(z), starts[z], end});
    }
    return zones;
}

// Walks the eight low bits from 1 to 128, so names come out in bit order whatever the level's own
// order; no bits give an empty text.
std::string powerupList(uint32_t bits) {
    std::string out;
    for (uint32_t bit = 1; bit < 256; bit <<= 1) {
        if (bits & bit) out += (out.empty() ? "" : " and ") + powerupName(bit);
    }
    return out;
}

std::string levelRange(int first, int last) { return "levels " + std::to_string(first) + " to " + std::to_string(last); }

// A first level is easy when it is won at least as often as its zone's band
// lets a level be called about its aim (most of zone 0's levels are first
// levels, so its median is theirs and cannot be the measure), or, in the
// hardcore zone, as its median.
double easyWinRate(const ZoneRating& zone) {
    // Zones beyond the ZONE_TARGETS table have no aim, hence the median. With an aim of 0.9 and a
    // tolerance of 0.05, a first level would have to reach 0.85.
    return size_t(zone.zone) < std::size(ZONE_TARGETS) ? ZONE_TARGETS[size_t(zone.zone)] - ZONE_TARGET_TOLERANCE
                                                       : zone.medianWinRate;
}

}  // namespace

// The first levels come from the features() table, not from a file, so the answer depends on the
// level number alone.
bool weakPlayerLevel(int number) {
    if (number >= WEAK_FIRST && number <= WEAK_LAST) return true;
    for (const auto& f : features()) {
        if (f.firstLevel == number) return true;
    }
    return false;
}

// Partly held zones are left out, since a count of shapes or powerups over a fragment would say
// little about the zone.
std::vector<ZoneVariety> zoneVariety(const LevelFileView& file) {
    std::vector<ZoneVariety> out;
    for (const auto& span : wholeZones(file)) {
        ZoneVariety v;
        v.zone = span.zone;
        v.levels = span.last - span.first + 1;
        std::set<std::string> shapes;
        // Counts levels per powerup bit; a level adds at most one to each. A powerup that is never
        // offered gets no entry, so the size of v.powerups is the number of different powerups in
        // the zone.
        std::map<uint32_t, int> offered;
        for (int n = span.first; n <= span.last; ++n) {
            shapes.insert(silhouette(file.level(n)));
            const uint32_t bits = namedMeterPowerups(file.level(n));
            for (uint32_t bit = 1; bit < 256; bit <<= 1) {
                if (bits & bit) ++offered[bit];
            }
        }
        v.silhouettes = int(shapes.size());
        for (const auto& [bit, levels] : offered) v.powerups.push_back({powerupName(bit), levels});
        out.push_back(v);
    }
    return out;
}

namespace {
// Calls `at(kind, start, n)` for every goal kind of every level n, in level
// order, with the first level of the run of levels up to n that share it.
void forEachGoalRun(const LevelFileView& file, const std::function<void(const std::string&, int, int)>& at) {
    // If level 1 asks for A and B, level 2 for A and level 3 for both, A is reported with start 1
    // all three times, while B starts again at 3.
    std::map<std::string, int> runStart;  // kind -> first level of its current run
    for (int n = 1; n <= file.count(); ++n) {
        std::map<std::string, int> next;
        for (const auto& k : goalKinds(file.level(n))) {
            const int start = runStart.count(k) ? runStart[k] : n;
            next[k] = start;
            at(k, start, n);
        }
        // Replacing the map, rather than merging into it, is what ends a run: a kind missing from
        // this level is forgotten.
        runStart = next;
    }
}
}  // namespace

// The strict comparison keeps the earliest of equally long runs. The test for an empty kind lets
// the first run in even when it is one level long.
GoalRun longestGoalRun(const LevelFileView& file) {
    GoalRun best;
    forEachGoalRun(file, [&](const std::string& k, int start, int n) {
        if (n - start > best.last - best.first || best.kind.empty()) best = {k, start, n};
    });
    return best;
}

std::vector<Finding> campaignFindings(const LevelFileView& file) {
    std::vector<Finding> out;
    if (!file.ok()) return out;
    auto add = [&](int level, const char* rule, const std::string& message) { out.push_back({level, rule, message, true}); };
    const int count = file.count();
    const auto& list = features();
    // Runs parallel to `list`: first[f] is the level where feature f first appears, and 0 means
    // the file does not use it.
    const auto first = firstLevels(file);

    // Teaching: a feature's first level brings nothing else new; the next levels use it again.
    std::map<int, std::vector<size_t>> newAt;
    for (size_t f = 0; f < list.size(); ++f) {
        if (first[f]) newAt[first[f]].push_back(f);
    }
    for (const auto& [n, news] : newAt) {
        // Grouping by level turns several newcomers into one finding that names them all.
        if (news.size() < 2) continue;
        std::string names;
        for (size_t f : news) names += (names.empty() ? "" : ", ") + list[f].name;
        add(n, "campaign.one-new-thing", "the level brings " + names + " at once: a first level brings one new thing");
    }
    for (size_t f = 0; f < list.size(); ++f) {
        if (!first[f]) continue;
        // With TEACHING_REPEATS at 2 and a first level of 12, levels 13 and 14 are checked, or
        // only 13 if the file ends there. Each level that lacks the feature gets its own finding.
        for (int n = first[f] + 1; n <= std::min(count, first[f] + TEACHING_REPEATS); ++n) {
            if (!hasFeature(file.level(n), f)) {
                add(n, "campaign.taught-again",
                    list[f].name + " first came at level " + std::to_string(first[f]) + "; the " + std::to_string(TEACHING_REPEATS) +
                        " levels after that one use it again");
            }
        }
        if (!list[f].hardcore) continue;
        bool later = false, laterHardcore = false;
        // The search starts behind the teaching levels, because a use among those does not count
        // as a return. The finding also needs at least one later hardcore level: a file without
        // any had no place for the feature to come back.
        for (int n = first[f] + TEACHING_REPEATS + 1; n <= count; ++n) {
            if (!file.level(n).isHardcoreLevel()) continue;
            laterHardcore = true;
            later |= hasFeature(file.level(n), f);
        }
        if (laterHardcore && !later) {
            add(first[f], "campaign.hardcore-return",
                list[f].name + " come back in a later hardcore level, after the " + std::to_string(TEACHING_REPEATS) +
                    " that follow their first");
        }
    }
    if (count >= COMBINATION_REMARK_LEVEL) {
        const uint32_t pair = namedMeterPowerups(file.level(COMBINATION_REMARK_LEVEL));
        // The check only makes sense when that level offers exactly two powerups. An earlier level
        // counts if its meters include both, even beside others: for the pair 0101, 0111 matches
        // and 0011 does not.
        if (std::popcount(pair) == 2) {
            for (int n = 1; n < COMBINATION_REMARK_LEVEL; ++n) {
                if ((namedMeterPowerups(file.level(n)) & pair) == pair) {
                    add(n, "campaign.first-pair",
                        "offers " + powerupList(pair) + " together: level " + std::to_string(COMBINATION_REMARK_LEVEL) +
                            "'s tutorial asks what these two do combined, the first time they meet");
                }
            }
        }
    }

    // Variety: goal kinds, layouts, silhouettes and meters.
    forEachGoalRun(file, [&](const std::string& k, int start, int n) {
        // Equality instead of "greater than" reports a run once, at the first level past the
        // limit. With a limit of 3, a run over levels 5 to 10 is reported at level 8 as levels 5
        // to 8.
        if (n - start + 1 == MAX_GOAL_RUN + 1) {
            add(n, "campaign.goal-run",
                "the goal asks for " + k + " on " + levelRange(start, n) + ": at most " + std::to_string(MAX_GOAL_RUN) +
                    " levels in a row share a goal kind");
        }
    });
    std::map<std::vector<std::string>, int> layouts;
    for (int n = 1; n <= count; ++n) {
        const auto& layout = file.level(n).layoutArray();
        // insert leaves an existing entry alone, so copies point to the first level with that
        // layout: if 4, 9 and 12 are alike, both 9 and 12 name level 4.
        auto [it, fresh] = layouts.insert({layout, n});
        if (!fresh) add(n, "campaign.layout-repeat", "the same layout as level " + std::to_string(it->second));
    }
    for (const auto& v : zoneVariety(file)) {
        // Findings about a whole zone are placed on its first level; judgeCampaign looks them up
        // by that number.
        const int firstLevel = zoneStarts()[size_t(v.zone)];
        const std::string zone = "zone " + std::to_string(v.zone) + " (" + levelRange(firstLevel, firstLevel + v.levels - 1) + ")";
        if (v.silhouettes < MIN_SILHOUETTES_PER_ZONE) {
            add(firstLevel, "campaign.silhouettes",
                zone + " has " + std::to_string(v.silhouettes) + " board sizes or silhouettes: at least " +
                    std::to_string(MIN_SILHOUETTES_PER_ZONE));
        }
        if (int(v.powerups.size()) < MIN_POWERUPS_PER_ZONE) {
            add(firstLevel, "campaign.meter-mix",
                zone + " offers " + std::to_string(v.powerups.size()) + " powerups on its meters: at least " +
                    std::to_string(MIN_POWERUPS_PER_ZONE));
        }
        for (const auto& [name, levels] : v.powerups) {
            // The limit itself is allowed: with a share of 0.5 and 20 levels, 10 pass and 11 are
            // reported.
            if (levels > MAX_POWERUP_SHARE * v.levels) {
                add(firstLevel, "campaign.meter-mix",
                    zone + ": " + name + " is a meter on " + std::to_string(levels) + " of its " + std::to_string(v.levels) +
                        " levels, more than " + pct(MAX_POWERUP_SHARE));
            }
        }
    }
    return out;
}

void judgeCampaign(const LevelFileView& file, Rating& rating) {
    // Holds pointers into rating.levels, so that vector must not grow or be reordered while this
    // function runs. Each level's zone must be a valid index into rating.zones, as zoneOfLevel
    // does not check it.
    std::map<int, LevelRating*> rated;
    for (auto& l : rating.levels) rated[l.level] = &l;
    auto zoneOfLevel = [&](const LevelRating& l) -> const ZoneRating& { return rating.zones[size_t(l.zone)]; };
    // A fault without a level is stored under level 0 and belongs to a zone or the campaign. A
    // fault with one is also written to that level's notes, prefixed with the band's name.
    auto fault = [&](Band& band, LevelRating* l, const std::string& why) {
        band.faults.push_back({l ? l->level : 0, why});
        if (l) l->campaign.push_back(band.name + ": " + why);
    };

    Band ramp{"ramp",
              "the strong player's median win rate is about 90 % in zone 0, 80 % in zone 1, 70 % in zone 2 and 60 % in zone 3 "
              "(within " +
                  pct(ZONE_TARGET_TOLERANCE) + ") and falls zone by zone; every hardcore level is won less often than zone 3's median"};
    // zonesFalling may be unset, and then the order of the medians is not judged. `judged` is set
    // only where there was something to compare, which tells a band without faults from one that
    // was not examined.
    if (rating.zonesFalling) {
        ramp.judged = true;
        if (!*rating.zonesFalling) fault(ramp, nullptr, "the median win rate does not fall zone by zone");
    }
    for (size_t z = 0; z < std::size(ZONE_TARGETS) && z < rating.zones.size(); ++z) {
        const auto& zone = rating.zones[z];
        if (!zone.whole) continue;
        ramp.judged = true;
        // The 1e-9 absorbs rounding: in doubles 0.8 - 0.7 comes out slightly above 0.1, and a
        // median exactly on the edge would otherwise be a fault.
        if (std::abs(zone.medianWinRate - ZONE_TARGETS[z]) > ZONE_TARGET_TOLERANCE + 1e-9) {
            fault(ramp, nullptr,
                  "zone " + std::to_string(z) + "'s median is " + pct(zone.medianWinRate) + ", not about " + pct(ZONE_TARGETS[z]));
        }
    }
    // The last entry of ZONE_TARGETS is the last regular zone, the messages' zone 3. Its median is
    // a ceiling for hardcore levels only if the zone was rated whole, and merely equalling it is
    // already a fault.
    const size_t lastRegularZone = std::size(ZONE_TARGETS) - 1;
    if (rating.zones.size() > lastRegularZone && rating.zones[lastRegularZone].whole) {
        const double ceiling = rating.zones[lastRegularZone].medianWinRate;
        for (auto& l : rating.levels) {
            if (l.kind != LevelKind::Hardcore) continue;
            ramp.judged = true;
            if (l.winRate() >= ceiling) {
                fault(ramp, &l, "a hardcore level won " + pct(l.winRate()) + ", not below zone 3's median of " + pct(ceiling));
            }
        }
    }

    Band relief{"relief", "a level " + pct(SPIKE_DROP) + " or more below its zone's median is followed by one at least " +
                              pct(RELIEF_RISE) + " above that median; no two levels in a row are won less than " + pct(LOW_WIN_RATE) +
                              " of the time"};
    for (auto& [n, l] : rated) {
        // Only neighbours that were both rated can be compared, so a gap in the rated levels
        // breaks the chain.
        const auto next = rated.find(n + 1);
        if (next == rated.end()) continue;
        relief.judged = true;
        const ZoneRating& zone = zoneOfLevel(*l);
        // With a median of 70 %, a drop of 15 and a rise of 5, a level won 50 % needs a next level
        // won at least 75 %. The measure stays the first level's zone, even when the next level
        // opens another one, and the fault goes to the hard level.
        if (zone.whole && l->winRate() <= zone.medianWinRate - SPIKE_DROP + 1e-9 &&
            next->second->winRate() < zone.medianWinRate + RELIEF_RISE - 1e-9) {
            fault(relief, l,
                  "won " + pct(l->winRate()) + " against its zone's median of " + pct(zone.medianWinRate) + ", and level " +
                      std::to_string(n + 1) + " after it " + pct(next->second->winRate()) + ", no relief");
        }
        // Here the second level takes the fault, so three low levels in a row give two faults.
        if (l->winRate() < LOW_WIN_RATE && next->second->winRate() < LOW_WIN_RATE) {
            fault(relief, next->second,
                  "won " + pct(next->second->winRate()) + " right after level " + std::to_string(n) + "'s " + pct(l->winRate()) +
                      ": two levels in a row below " + pct(LOW_WIN_RATE));
        }
    }

    // The file's rules, where the rating covers them: a level's fault when it
    // was rated, a zone's when the zone was rated whole.
    Band teaching{"teaching", "each feature's first level brings nothing else new and is won at least as often as the low "
                              "edge of its zone's band (the hardcore zone: its median), and the " +
                                  std::to_string(TEACHING_REPEATS) + " levels after it use the feature again; level " +
                                  std::to_string(COMBINATION_REMARK_LEVEL) +
                                  "'s two powerups are offered together there first; the strongest walls and the divisible "
                                  "tiles come back in later hardcore levels"};
    Band variety{"variety", "at most " + std::to_string(MAX_GOAL_RUN) +
                                " levels in a row share a goal kind; no two levels have the same layout; each zone has at least " +
                                std::to_string(MIN_SILHOUETTES_PER_ZONE) + " board sizes or silhouettes and offers at least " +
                                std::to_string(MIN_POWERUPS_PER_ZONE) + " powerups on its meters, none on more than " +
                                pct(MAX_POWERUP_SHARE) + " of its levels"};
    for (const auto& f : campaignFindings(file)) {
        const auto it = rated.find(f.level);
        // Findings on levels that were not rated are dropped; they say nothing about this rating.
        if (it == rated.end()) continue;
        const bool zoneWide = f.rule == "campaign.silhouettes" || f.rule == "campaign.meter-mix";
        if (zoneWide && !zoneOfLevel(*it->second).whole) continue;
        // Rules not named here fall to the variety band, so a new teaching rule in
        // campaignFindings has to be added to this list.
        const bool teaches = f.rule == "campaign.one-new-thing" || f.rule == "campaign.taught-again" ||
                             f.rule == "campaign.first-pair" || f.rule == "campaign.hardcore-return";
        fault(teaches ? teaching : variety, zoneWide ? nullptr : it->second, f.message);
    }
    teaching.judged = variety.judged = !rated.empty();
    const auto first = firstLevels(file);
    const auto& list = features();
    for (size_t f = 0; f < list.size(); ++f) {
        const auto it = rated.find(first[f]);
        // A feature the file lacks has first level 0 and is skipped. The zone must be rated whole,
        // because the easy rate may be its median, which a part of the zone could shift.
        if (!first[f] || it == rated.end() || !zoneOfLevel(*it->second).whole) continue;
        LevelRating* l = it->second;
        const double easy = easyWinRate(zoneOfLevel(*l));
        if (l->winRate() < easy - 1e-9) {
            fault(teaching, l, "the first level with " + list[f].name + " is won " + pct(l->winRate()) + ", below its zone's " +
                                   (size_t(l->zone) < std::size(ZONE_TARGETS) ? "band's low edge" : "median") + " of " + pct(easy));
        }
    }

    Band deadEnds{"dead ends", "no level ends \"no possible moves\" with moves left in more than " + pct(DEAD_END_SHARE) +
                                   " of the strong player's games"};
    for (auto& l : rating.levels) {
        deadEnds.judged = true;
        // Exactly DEAD_END_SHARE still passes.
        if (l.deadEndRate() > DEAD_END_SHARE) {
            fault(deadEnds, &l, std::to_string(l.deadEnds) + " of " + std::to_string(l.games) + " games ended with no possible move and moves left");
        }
    }

    Band weak{"weak player",
              "the " + (rating.weakStrategy.empty() ? std::string("weak") : "`" + rating.weakStrategy + "`") +
                  " player wins levels " + std::to_string(WEAK_FIRST) + " to " + std::to_string(WEAK_LAST) +
                  " and every first-appearance level in at least " + pct(WEAK_FLOOR) + " of its games"};
    // Without a weak strategy there are no games to judge, and the band stays unjudged instead of
    // counting its levels as lost.
    if (!rating.weakStrategy.empty()) {
        for (auto& l : rating.levels) {
            if (!weakPlayerLevel(l.level)) continue;
            weak.judged = true;
            if (l.weakWinRate() < WEAK_FLOOR) {
                fault(weak, &l, "the " + rating.weakStrategy + " player wins " + pct(l.weakWinRate()) + ", below " + pct(WEAK_FLOOR));
            }
        }
    }
    // This order is the order of the bands in the rating; bands from an earlier call are
    // discarded.
    rating.bands = {std::move(ramp), std::move(relief), std::move(teaching), std::move(variety), std::move(deadEnds), std::move(weak)};
}

}  // namespace levels

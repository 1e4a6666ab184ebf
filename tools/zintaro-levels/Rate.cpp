/*
 * Plays levels on a simulated board over many seeds and turns the results into ratings by level
 * and by zone, given out as JSON or as text. playGames builds a list of jobs, and runJobs plays
 * them in this process or in forked workers, whose results come back through pipes as lines of
 * JSON. playGame sets process-wide state (the default random seed and the current level), so two
 * games must not run at once in one process. rate plays nothing itself: it groups games already
 * played by level, then builds zones from the levels, then adds the campaign's judgement and the
 * lint errors.
 */
#include "Rate.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "Campaign.h"
#include "Lint.h"
#include "zintaro-boardsim/BoardSim.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/moves/LevelCompleteReasons.h"
#include "zintaro/utils/GameRandom.h"

namespace levels {

using boardsim::Player;
using nlohmann::json;

namespace {

// Level 6's check must hold on this share of the seeds; level 1's on every seed.
constexpr double LEVEL_6_CHECK_SHARE = 0.8;

// A check that was not made gets no key at all, so "not checked" stays different from "failed" on
// the way through the pipe.
json checksToJson(const TutorialChecks& c) {
    json j = json::object();
    auto put = [&](const char* name, const std::optional<bool>& v) {
        if (v) j[name] = *v;
    };
    put("firstGroup", c.firstGroup);
    put("secondGroup", c.secondGroup);
    put("meterAfterTwoMoves", c.meterAfterTwoMoves);
    put("endedByTutorial", c.endedByTutorial);
    put("ninthMove", c.ninthMove);
    // Written even when the list is empty, unlike the optional checks above.
    j["shown"] = c.shown;
    return j;
}

// The reverse of checksToJson: a key that is missing leaves its optional unset, and rate then
// leaves that game out of the check's total.
TutorialChecks checksFromJson(const json& j) {
    TutorialChecks c;
    auto get = [&](const char* name, std::optional<bool>& v) {
        if (j.contains(name)) v = j[name].get<bool>();
    };
    get("firstGroup", c.firstGroup);
    get("secondGroup", c.secondGroup);
    get("meterAfterTwoMoves", c.meterAfterTwoMoves);
    get("endedByTutorial", c.endedByTutorial);
    get("ninthMove", c.ninthMove);
    c.shown = j.value("shown", std::vector<int>{});
    return c;
}

// The keys must match those gameFromJson reads. A new field of GameResult has to be added to both,
// or it is lost whenever workers play the games, while the path without workers still keeps it.
json gameToJson(const GameResult& g) {
    return json{{"level", g.level}, {"seed", g.seed},   {"won", g.won},       {"movesUsed", g.movesUsed},
                {"movesBeforeLastTap", g.movesBeforeLastTap},
                {"score", g.score}, {"stars", g.stars}, {"reason", g.reason}, {"fault", g.fault},
                {"checks", checksToJson(g.checks)}};
}

// A required key that is missing makes at() throw, so a half-matching record is not taken for a
// game with default values.
GameResult gameFromJson(const json& j) {
    GameResult g;
    g.level = j.at("level");
    g.seed = j.at("seed");
    g.won = j.at("won");
    g.movesUsed = j.at("movesUsed");
    g.movesBeforeLastTap = j.at("movesBeforeLastTap");
    g.score = j.at("score");
    g.stars = j.at("stars");
    g.reason = j.at("reason");
    g.fault = j.at("fault");
    g.checks = checksFromJson(j.at("checks"));
    return g;
}

// Holds a pointer to the level, not a copy, so the level must outlive the run. In a forked worker
// the pointer stays good because the child has a copy of the parent's memory.
struct Job {
    const LevelParams* level;
    int number;
    unsigned long long seed;
};

// Plays the jobs and returns one result for each. With one worker or fewer than two jobs it plays
// them here, in the order given; otherwise it forks, and the results come back sorted by level and
// seed.
std::vector<GameResult> runJobs(const std::vector<Job>& jobs, Player::Strategy strategy, int workers) {
    // A count of 0 or less becomes one worker, and 500 becomes 64.
    workers = std::clamp(workers, 1, 64);
    if (workers == 1 || jobs.size() < 2) {
        std::vector<GameResult> out;
        for (const auto& j : jobs) out.push_back(playGame(*j.level, j.number, j.seed, strategy));
        return out;
    }
    // The parent's record of a worker. The same index is used for a worker in children, texts and
    // fds, so the three must stay in step.
    struct Child {
        pid_t pid;
        int fd;
    };
    std::vector<Child> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("rate: cannot make a pipe for a worker");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("rate: cannot start a worker process");
        if (pid == 0) {
            close(fds[0]);
            // The jobs are dealt out by stride, so the workers need no talk between them: with 3
            // workers and 8 jobs, worker 0 plays jobs 0, 3 and 6, worker 1 plays 1, 4 and 7, and
            // worker 2 plays 2 and 5. A worker with a number past the last job writes nothing and
            // exits with 0.
            for (size_t i = size_t(w); i < jobs.size(); i += size_t(workers)) {
                GameResult r;
                try {
                    r = playGame(*jobs[i].level, jobs[i].number, jobs[i].seed, strategy);
                } catch (const std::exception& e) {
                    // Reached when playGame throws outside its own try block, as while the level
                    // is built. The result is still blank then, so level and seed are filled in to
                    // let the parent sort the game and count it as a fault.
                    r.level = jobs[i].number;
                    r.seed = jobs[i].seed;
                    r.fault = e.what();
                    r.reason = "FAULT";
                }
                // dump() without an indent writes one line and escapes line breaks inside strings,
                // so the newline added here can only mean the end of a record.
                const std::string line = gameToJson(r).dump() + "\n";
                // A pipe may take just part of the line in one write, so the rest is sent from
                // where the last write stopped.
                for (size_t done = 0; done < line.size();) {
                    const ssize_t n = write(fds[1], line.data() + done, line.size() - done);
                    // The exit code other than 0 is what tells the parent that this worker's
                    // results are incomplete.
                    if (n <= 0) _exit(3);
                    done += size_t(n);
                }
            }
            close(fds[1]);
            // _exit rather than exit: the child must not run the parent's exit handlers or flush
            // its copy of the parent's buffered output, which could then appear twice.
            _exit(0);
        }
        // The parent must drop its copy of the write end, or read would never report the end of
        // the data and the loop below would not finish. Doing it before the next fork also keeps
        // later workers from inheriting it.
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    // Every worker's pipe is read as it fills, so none waits on a full pipe.
    std::vector<std::string> texts(children.size());
    std::vector<pollfd> fds;
    for (const auto& c : children) fds.push_back({c.fd, POLLIN, 0});
    // Counts the pipes that have not yet reached their end; the loop stops when the last one is
    // closed.
    for (size_t open = children.size(); open > 0;) {
        if (poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
            // A signal only interrupted the wait, so the same wait starts again.
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // A closed pipe has fd -1, which poll passes over. POLLHUP has to lead to a read as
            // well, since a worker that is done may raise it without POLLIN, and only a read that
            // returns 0 closes the pipe here.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[1 << 14];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                // A chunk can end in the middle of a record, so the text is only collected here
                // and split into lines once all pipes are done.
                texts[i].append(buf, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                // Either the worker closed its end or the read truly failed; an interrupted read
                // is left for the next round.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    std::vector<GameResult> out;
    std::string failed;
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        // Waits for each worker in turn, so none is left as a zombie. An error is only noted here
        // and thrown after the loop.
        waitpid(children[i].pid, &status, 0);
        // The number in the message is the raw wait status, not the exit code: on Linux an exit
        // with 3 shows as 768.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = "rate: a worker process died (status " + std::to_string(status) + ")";
        std::istringstream lines(texts[i]);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) out.push_back(gameFromJson(json::parse(line)));
        }
    }
    if (!failed.empty()) throw std::runtime_error(failed);
    // The texts hold the games in stride order, which depends on the number of workers. Sorting by
    // level, then seed, gives the same list for 2 workers as for 20.
    std::sort(out.begin(), out.end(), [](const GameResult& a, const GameResult& b) {
        return a.level != b.level ? a.level < b.level : a.seed < b.seed;
    });
    return out;
}

}  // namespace

// Plays one game from start to end. The seed, the current level and the tutorial scope are set
// before the board is made and the level built, and the player gets the same seed as the default
// generators.
GameResult playGame(const LevelParams& level, int number, unsigned long long seed, Player::Strategy strategy) {
    zintaro::utils::GameRandom::seedDefaults(seed);
    // The accessor counts levels from 0, the displayed number from 1: level 4 is set as 3.
    zintaro::game::settings::DataAccessor::instance().setCurrentLevel(number - 1);
    boardsim::TutorialScope scope(number);
    boardsim::BoardSim sim;
    Player player(sim, false, seed);
    boardsim::TutorialHost host(sim, player, number);
    sim.buildLevel(level);
    GameResult r;
    r.level = number;
    r.seed = seed;
    // Only the play itself is guarded. After a fault the final report is still read, so the score
    // and moves reached so far stay in the result.
    try {
        player.settle();
        host.levelStarted();
        player.autoplay(strategy, RATE_MOVE_CAP);
    } catch (const std::exception& e) {
        r.fault = e.what();
    }
    const auto final = player.finalReport();
    r.score = final["score"].asNumber();
    r.movesUsed = int(final["movesUsed"].asNumber());
    const auto& taps = player.moves();
    // With a limit of 20 and 3 moves left in the entry before the last, 17 moves came before the
    // last tap. Without a limit the taps are counted: 6 taps give 5. Fewer than two taps leave the
    // field at its default.
    if (taps.size() >= 2) {
        const int limit = level.movesData().movesAllowed();
        const int leftBefore = int(taps[taps.size() - 2]["movesLeft"].asNumber());
        r.movesBeforeLastTap = limit > 0 ? limit - leftBefore : int(taps.size()) - 1;
    }
    // An end brought about by the tutorial goes before the board's own reason, and a null reason
    // becomes an empty string. The next line lets a fault replace either.
    r.reason = host.endedLevel() ? TUTORIAL_NEXT_LEVEL : final["reason"].isNull() ? "" : final["reason"].asString();
    if (!r.fault.empty()) r.reason = "FAULT";
    // Level 1 also counts as won when the tutorial ends it; on other levels such an end is no win.
    // A game with a fault is not won, whatever the board reports.
    r.won = r.fault.empty() && (r.reason == zintaro::gameplay::board::moves::LevelCompleteReasons::GAMEOVER_REASON_WIN ||
                                (number == 1 && host.endedLevel()));
    // A lost game gets 0 stars even if the report names some, so star counts speak of wins only.
    r.stars = r.won ? int(final["stars"].asNumber()) : 0;
    r.checks = host.checks();
    return r;
}

// Makes one job for each pair of level and seed. The jobs point into the file's levels, so the
// file must stay unchanged until the call returns.
std::vector<GameResult> playGames(const LevelFileView& file, const std::vector<int>& numbers,
                                  const std::vector<unsigned long long>& seeds, Player::Strategy strategy, int jobs) {
    std::vector<Job> list;
    for (int n : numbers)
        for (auto s : seeds) list.push_back({&file.level(n), n, s});
    return runJobs(list, strategy, jobs);
}

// The same for a single level that need not belong to a file. The number still matters: it sets
// the current level and the tutorial used.
std::vector<GameResult> playGames(const LevelParams& level, int number, const std::vector<unsigned long long>& seeds,
                                  Player::Strategy strategy, int jobs) {
    std::vector<Job> list;
    for (auto s : seeds) list.push_back({&level, number, s});
    return runJobs(list, strategy, jobs);
}

// Takes an actual value, not a mean of two: 1, 2, 3 and 4 give 2, the lower of the middle pair.
double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

// First 5 and count 3 give 5, 6 and 7; a count of 0 or less gives an empty list.
std::vector<unsigned long long> seedRange(unsigned long long first, int count) {
    std::vector<unsigned long long> seeds;
    for (int s = 0; s < count; ++s) seeds.push_back(first + (unsigned long long)s);
    return seeds;
}

// Sorts its own copy, so the caller's order is kept. An empty list gives 0, which a reader can't
// tell from a true value of 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const size_t rank = size_t(std::ceil(p * double(values.size())));
    // Ranks count from 1: the 0.5 point of 5 values is 2.5, rounded up to rank 3, index 2. The
    // clamp turns rank 0, from a p of 0, into the first value and keeps a p above 1 inside the
    // list.
    return values[std::clamp(rank, size_t(1), values.size()) - 1];
}

// True as well when no level was rated.
bool Rating::allAboveFloors() const {
    for (const auto& l : levels) {
        if (!l.aboveFloor()) return false;
    }
    return true;
}

// The stricter verdict: floors, campaign bands and lint must all be in order.
bool Rating::allInBand() const {
    if (!allAboveFloors()) return false;
    for (const auto& b : bands) {
        if (!b.holds()) return false;
    }
    return lintErrors.empty();
}

// Returns null for a level that was not rated. The pointer leads into the rating's own vector, so
// it is good only while that vector is unchanged.
const LevelRating* Rating::level(int number) const {
    for (const auto& l : levels) {
        if (l.level == number) return &l;
    }
    return nullptr;
}

// Rates just the levels in numbers; games of other levels are passed over. The order matters:
// zones are built from the finished levels, and the campaign is judged on both.
Rating rate(const LevelFileView& file, const std::vector<int>& numbers, const RatedGames& played) {
    Rating rating;
    rating.file = file.path;
    rating.firstSeed = played.firstSeed;
    rating.seeds = played.seeds;
    rating.strategy = played.strategy;
    rating.weakStrategy = played.weakStrategy;
    for (int n : numbers) {
        const LevelParams& params = file.level(n);
        LevelRating l;
        l.level = n;
        l.zone = zoneOf(n);
        l.kind = kindOf(params, n);
        l.goal = goalSummary(params);
        l.movesAllowed = params.movesData().movesAllowed();
        l.floor = winRateFloor(l.kind);
        const auto& thresholds = params.starsData().getCurrentStarThresholds();
        l.firstStar = thresholds.empty() ? 0 : thresholds.front();
        std::vector<double> moves, movesToWin, scores;
        for (const auto& g : played.games) {
            if (g.level != n) continue;
            ++l.games;
            moves.push_back(g.movesUsed);
            scores.push_back(g.score);
            l.reasons[g.reason.empty() ? "(none)" : g.reason] += 1;
            // A dead end is a board without a match while moves remain, such as after 12 of 20.
            // Running out of matches on the last move is not counted, nor is a level without a
            // move limit.
            if (g.reason == zintaro::gameplay::board::moves::LevelCompleteReasons::GAMEOVER_REASON_NO_MATCHABLE_TILES &&
                l.movesAllowed > 0 && g.movesUsed < l.movesAllowed) {
                ++l.deadEnds;
            }
            if (!g.fault.empty()) {
                if (!l.faults) l.firstFault = "seed " + std::to_string(g.seed) + ": " + g.fault;
                ++l.faults;
            }
            if (g.won) {
                // wins is tested before it goes up, so the first win sets the lowest score instead
                // of being compared with the starting value.
                l.lowestWinningScore = l.wins ? std::min(l.lowestWinningScore, g.score) : g.score;
                ++l.wins;
                movesToWin.push_back(g.movesUsed);
                // The clamp keeps the index inside the four star counts, 0 to 3.
                l.stars[std::clamp(g.stars, 0, 3)] += 1;
            }
            // Counts only games in which the check was made. The entry is created on the first of
            // these, so a check never made does not appear and can't fail the level.
            auto tally = [&](const char* name, const std::optional<bool>& v) {
                if (!v) return;
                auto& t = l.checks[name];
                ++t.total;
                t.passed += *v;
            };
            tally("(3, 3) starts in a yellow group", g.checks.firstGroup);
            tally("(0, 0) in a yellow group after move 1", g.checks.secondGroup);
            tally("meter fills after two moves or more", g.checks.meterAfterTwoMoves);
            tally("ends where instruction 9 comes", g.checks.endedByTutorial);
            tally("from the 9th move end: 4+ masks and an edge powerup", g.checks.ninthMove);
        }
        // The weaker strategy's games add only a count and wins; they do not touch the moves,
        // scores, reasons or faults above.
        for (const auto& g : played.weakGames) {
            if (g.level != n) continue;
            ++l.weakGames;
            l.weakWins += g.won;
        }
        l.medianMovesUsed = median(moves);
        l.medianMovesToWin = median(movesToWin);
        l.scoreP10 = percentile(scores, 0.1);
        l.scoreP50 = percentile(scores, 0.5);
        l.scoreP90 = percentile(scores, 0.9);
        if (l.winRate() < l.floor) l.outOfBand.push_back("won " + pct(l.winRate()) + ", below its floor of " + pct(l.floor));
        // Only wins are entered in stars, so slot 0 means games that were won yet earned no star.
        if (l.stars[0]) {
            l.outOfBand.push_back(std::to_string(l.stars[0]) + " wins earned no star (the lowest at " + num(l.lowestWinningScore) +
                                  ", ST_1 " + std::to_string(l.firstStar) + ")");
        }
        if (l.faults) l.outOfBand.push_back(std::to_string(l.faults) + " games could not go on (" + l.firstFault + ")");
        for (const auto& [name, t] : l.checks) {
            // On level 6, 17 of 20 seeds (0.85) is enough and 15 (0.75) is not; on other levels a
            // single failed seed puts the level out of band.
            const double need = n == 6 ? LEVEL_6_CHECK_SHARE : 1.0;
            if (t.rate() < need) {
                l.outOfBand.push_back("tutorial check \"" + name + "\" held on " + pct(t.rate()) + " of the seeds, needs " + pct(need));
            }
        }
        rating.levels.push_back(std::move(l));
    }
    const auto starts = zoneStarts();
    bool everyZone = true;
    for (size_t z = 0; z < starts.size(); ++z) {
        ZoneRating zr;
        zr.zone = int(z);
        zr.firstLevel = starts[z];
        // A zone ends just before the next one starts, and the last zone ends with the file. If
        // zones started at 1 and 11, the first would run from 1 to 10.
        zr.lastLevel = z + 1 < starts.size() ? starts[z + 1] - 1 : file.count();
        std::vector<double> rates, weak;
        for (const auto& l : rating.levels) {
            if (l.zone != int(z)) continue;
            rates.push_back(l.winRate());
            weak.push_back(l.weakWinRate());
        }
        zr.levels = int(rates.size());
        // Whole means each level of the zone was rated: a zone from 11 to 20 needs 10 ratings.
        zr.whole = zr.levels > 0 && zr.levels == zr.lastLevel - zr.firstLevel + 1;
        zr.medianWinRate = median(rates);
        zr.weakMedianWinRate = median(weak);
        everyZone &= zr.levels > 0;
        rating.zones.push_back(zr);
    }
    // If some zone has no rated level, zonesFalling stays unset, meaning not judged, rather than
    // false.
    if (everyZone) {
        bool falling = true;
        // Each median must be strictly lower than the one before: 0.8, 0.7, 0.7 does not count as
        // falling.
        for (size_t z = 1; z < rating.zones.size(); ++z) falling &= rating.zones[z].medianWinRate < rating.zones[z - 1].medianWinRate;
        rating.zonesFalling = falling;
    }
    judgeCampaign(file, rating);
    const bool wholeFile = int(numbers.size()) == file.count();
    for (const auto& f : lint(file)) {
        // Doubts are left out, and so are findings whose rule starts with "campaign."; rfind with
        // position 0 tests the start of the string only.
        if (!f.error || f.rule.rfind("campaign.", 0) == 0) continue;
        // A finding about a level counts only if that level was rated, and one about the file
        // (level 0) only if as many levels were rated as the file has. Rating levels 4 and 5 alone
        // thus ignores a finding on level 7.
        if (f.level ? std::find(numbers.begin(), numbers.end(), f.level) != numbers.end() : wholeFile) {
            rating.lintErrors.push_back(describe(file, f));
        }
    }
    return rating;
}

// Stores the derived verdicts and rates beside the raw counts, so a reader of the JSON needs none
// of the rules in this code.
json toJson(const Rating& r) {
    json levels = json::array();
    for (const auto& l : r.levels) {
        json checks = json::object();
        for (const auto& [name, t] : l.checks) checks[name] = {{"passed", t.passed}, {"total", t.total}};
        levels.push_back({{"level", l.level},
                          {"zone", l.zone},
                          {"kind", kindName(l.kind)},
                          {"goal", l.goal},
                          {"movesAllowed", l.movesAllowed},
                          {"games", l.games},
                          {"wins", l.wins},
                          {"winRate", l.winRate()},
                          {"floor", l.floor},
                          {"inBand", l.inBand()},
                          {"outOfBand", l.outOfBand},
                          {"medianMovesUsed", l.medianMovesUsed},
                          {"medianMovesToWin", l.medianMovesToWin},
                          {"score", {{"p10", l.scoreP10}, {"p50", l.scoreP50}, {"p90", l.scoreP90}}},
                          {"stars", {l.stars[0], l.stars[1], l.stars[2], l.stars[3]}},
                          {"reasons", l.reasons},
                          {"deadEnds", l.deadEnds},
                          {"lowestWinningScore", l.lowestWinningScore},
                          {"firstStar", l.firstStar},
                          {"weak", {{"games", l.weakGames}, {"wins", l.weakWins}, {"winRate", l.weakWinRate()}}},
                          {"campaign", l.campaign},
                          {"aboveFloor", l.aboveFloor()},
                          {"faults", l.faults},
                          {"checks", checks}});
    }
    json zones = json::array();
    for (const auto& z : r.zones) {
        zones.push_back({{"zone", z.zone}, {"firstLevel", z.firstLevel}, {"lastLevel", z.lastLevel}, {"levels", z.levels},
                         {"whole", z.whole}, {"medianWinRate", z.medianWinRate}, {"weakMedianWinRate", z.weakMedianWinRate}});
    }
    json bands = json::array();
    for (const auto& b : r.bands) {
        json faults = json::array();
        for (const auto& [level, why] : b.faults) faults.push_back({{"level", level}, {"why", why}});
        bands.push_back({{"name", b.name}, {"rule", b.rule}, {"judged", b.judged}, {"holds", b.holds()}, {"faults", faults}});
    }
    json doc{{"file", r.file},       {"firstSeed", r.firstSeed}, {"seeds", r.seeds},          {"strategy", r.strategy},
             {"weakStrategy", r.weakStrategy}, {"levels", levels}, {"zones", zones}, {"bands", bands}, {"lintErrors", r.lintErrors},
             {"allAboveFloors", r.allAboveFloors()}, {"allInBand", r.allInBand()}};
    // The key is left out when the zones could not be compared, so a reader must not take its
    // absence for false.
    if (r.zonesFalling) doc["zonesFalling"] = *r.zonesFalling;
    return doc;
}

void printRating(const Rating& r, std::ostream& out) {
    for (const auto& l : r.levels) {
        out << "level " << l.level << " (zone " << l.zone << ", " << kindName(l.kind) << "): won " << pct(l.winRate())
            << " (floor " << pct(l.floor) << ")";
        if (l.weakGames) out << ", " << r.weakStrategy << " " << pct(l.weakWinRate());
        out << ", moves " << num(l.medianMovesUsed) << "/" << l.movesAllowed << ", score p50 " << num(l.scoreP50) << ", stars "
            << l.stars[1] << "/" << l.stars[2] << "/" << l.stars[3];
        if (l.inBand()) {
            out << ": in band\n";
        } else {
            // Capitals mark a level below its floor; a level that only breaks a campaign band gets
            // the milder words. The reasons of both kinds follow.
            out << ": " << (l.aboveFloor() ? "out of a campaign band" : "OUT OF BAND");
            for (const auto& why : l.outOfBand) out << "; " << why;
            for (const auto& why : l.campaign) out << "; " << why;
            out << "\n";
        }
    }
    for (const auto& z : r.zones) {
        if (z.levels) out << "zone " << z.zone << " (levels " << z.firstLevel << "-" << z.lastLevel << "): median win rate "
                          << pct(z.medianWinRate) << "\n";
    }
    if (r.zonesFalling) out << "median win rates " << (*r.zonesFalling ? "fall zone by zone" : "DO NOT fall zone by zone") << "\n";
    for (const auto& why : r.lintErrors) out << "lint: " << why << "\n";
    for (const auto& b : r.bands) {
        // A band that was not judged is skipped here, though the JSON lists it with judged set to
        // false.
        if (!b.judged) continue;
        out << "band " << b.name << ": " << (b.holds() ? "holds" : "DOES NOT HOLD") << "\n";
        // A fault with level 0 belongs to no single level and is printed without a level number.
        for (const auto& [level, why] : b.faults) out << "  " << (level ? "level " + std::to_string(level) + ": " : "") << why << "\n";
    }
    // The two counts may overlap, so they must not be added up.
    int below = 0, outside = 0;
    for (const auto& l : r.levels) {
        below += !l.aboveFloor();
        outside += !l.inBand();
    }
    // The last seed is included in the range: first seed 100 with 20 seeds prints 100 to 119.
    out << r.levels.size() << " levels, seeds " << r.firstSeed << " to " << r.firstSeed + (unsigned long long)r.seeds - 1 << ", strategy "
        << r.strategy << ": "
        << (r.allInBand() ? "every level in its band and every band held"
                          : std::to_string(below) + " below their floor, " + std::to_string(outside) + " out of a band")
        << "\n";
}

}  // namespace levels

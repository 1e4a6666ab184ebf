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
    j["shown"] = c.shown;
    return j;
}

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

json gameToJson(const GameResult& g) {
    return json{{"level", g.level}, {"seed", g.seed},   {"won", g.won},       {"movesUsed", g.movesUsed},
                {"movesBeforeLastTap", g.movesBeforeLastTap},
                {"score", g.score}, {"stars", g.stars}, {"reason", g.reason}, {"fault", g.fault},
                {"checks", checksToJson(g.checks)}};
}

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

struct Job {
    const LevelParams* level;
    int number;
    unsigned long long seed;
};

std::vector<GameResult> runJobs(const std::vector<Job>& jobs, Player::Strategy strategy, int workers) {
    workers = std::clamp(workers, 1, 64);
    if (workers == 1 || jobs.size() < 2) {
        std::vector<GameResult> out;
        for (const auto& j : jobs) out.push_back(playGame(*j.level, j.number, j.seed, strategy));
        return out;
    }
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
            for (size_t i = size_t(w); i < jobs.size(); i += size_t(workers)) {
                GameResult r;
                try {
                    r = playGame(*jobs[i].level, jobs[i].number, jobs[i].seed, strategy);
                } catch (const std::exception& e) {
                    r.level = jobs[i].number;
                    r.seed = jobs[i].seed;
                    r.fault = e.what();
                    r.reason = "FAULT";
                }
                const std::string line = gameToJson(r).dump() + "\n";
                for (size_t done = 0; done < line.size();) {
                    const ssize_t n = write(fds[1], line.data() + done, line.size() - done);
                    if (n <= 0) _exit(3);
                    done += size_t(n);
                }
            }
            close(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    // Every worker's pipe is read as it fills, so none waits on a full pipe.
    std::vector<std::string> texts(children.size());
    std::vector<pollfd> fds;
    for (const auto& c : children) fds.push_back({c.fd, POLLIN, 0});
    for (size_t open = children.size(); open > 0;) {
        if (poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[1 << 14];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                texts[i].append(buf, size_t(n));
            } else if (n == 0 || errno != EINTR) {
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
        waitpid(children[i].pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = "rate: a worker process died (status " + std::to_string(status) + ")";
        std::istringstream lines(texts[i]);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) out.push_back(gameFromJson(json::parse(line)));
        }
    }
    if (!failed.empty()) throw std::runtime_error(failed);
    std::sort(out.begin(), out.end(), [](const GameResult& a, const GameResult& b) {
        return a.level != b.level ? a.level < b.level : a.seed < b.seed;
    });
    return out;
}

std::string pct(double share) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << share * 100 << " %";
    return s.str();
}

std::string num(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(0) << v;
    return s.str();
}

double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

}  // namespace

GameResult playGame(const LevelParams& level, int number, unsigned long long seed, Player::Strategy strategy) {
    zintaro::utils::GameRandom::seedDefaults(seed);
    zintaro::game::settings::DataAccessor::instance().setCurrentLevel(number - 1);
    TutorialScope scope(number);
    boardsim::BoardSim sim;
    Player player(sim, false, seed);
    TutorialHost host(sim, player, number);
    sim.buildLevel(level);
    GameResult r;
    r.level = number;
    r.seed = seed;
    try {
        player.settle();
        host.levelStarted();
        player.requiredTap = [&host] { return host.requiredTap(); };
        player.autoplay(strategy, RATE_MOVE_CAP);
    } catch (const std::exception& e) {
        r.fault = e.what();
    }
    const auto final = player.finalReport();
    r.score = final["score"].asNumber();
    r.movesUsed = int(final["movesUsed"].asNumber());
    const auto& taps = player.moves();
    if (taps.size() >= 2) {
        const int limit = level.movesData().movesAllowed();
        const int leftBefore = int(taps[taps.size() - 2]["movesLeft"].asNumber());
        r.movesBeforeLastTap = limit > 0 ? limit - leftBefore : int(taps.size()) - 1;
    }
    r.reason = host.endedLevel() ? TUTORIAL_NEXT_LEVEL : final["reason"].isNull() ? "" : final["reason"].asString();
    if (!r.fault.empty()) r.reason = "FAULT";
    r.won = r.fault.empty() && (r.reason == zintaro::gameplay::board::moves::LevelCompleteReasons::GAMEOVER_REASON_WIN ||
                                (number == 1 && host.endedLevel()));
    r.stars = r.won ? int(final["stars"].asNumber()) : 0;
    r.checks = host.checks();
    return r;
}

std::vector<GameResult> playGames(const LevelFileView& file, const std::vector<int>& numbers,
                                  const std::vector<unsigned long long>& seeds, Player::Strategy strategy, int jobs) {
    std::vector<Job> list;
    for (int n : numbers)
        for (auto s : seeds) list.push_back({&file.level(n), n, s});
    return runJobs(list, strategy, jobs);
}

std::vector<GameResult> playGames(const LevelParams& level, int number, const std::vector<unsigned long long>& seeds,
                                  Player::Strategy strategy, int jobs) {
    std::vector<Job> list;
    for (auto s : seeds) list.push_back({&level, number, s});
    return runJobs(list, strategy, jobs);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const size_t rank = size_t(std::ceil(p * double(values.size())));
    return values[std::clamp(rank, size_t(1), values.size()) - 1];
}

bool Rating::allInBand() const {
    for (const auto& l : levels) {
        if (!l.inBand()) return false;
    }
    return !zonesFalling || *zonesFalling;
}

Rating rate(const LevelFileView& file, const std::vector<int>& numbers, const std::vector<GameResult>& games, int seeds,
            const std::string& strategy) {
    Rating rating;
    rating.file = file.path;
    rating.seeds = seeds;
    rating.strategy = strategy;
    for (int n : numbers) {
        const LevelParams& params = file.level(n);
        LevelRating l;
        l.level = n;
        l.zone = zoneOf(n);
        l.kind = kindOf(params, n);
        l.goal = goalSummary(params);
        l.movesAllowed = params.movesData().movesAllowed();
        l.floor = winRateFloor(l.kind);
        std::vector<double> moves, movesToWin, scores;
        for (const auto& g : games) {
            if (g.level != n) continue;
            ++l.games;
            moves.push_back(g.movesUsed);
            scores.push_back(g.score);
            l.reasons[g.reason.empty() ? "(none)" : g.reason] += 1;
            if (!g.fault.empty()) {
                if (!l.faults) l.firstFault = "seed " + std::to_string(g.seed) + ": " + g.fault;
                ++l.faults;
            }
            if (g.won) {
                ++l.wins;
                movesToWin.push_back(g.movesUsed);
                l.stars[std::clamp(g.stars, 0, 3)] += 1;
            }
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
        l.medianMovesUsed = median(moves);
        l.medianMovesToWin = median(movesToWin);
        l.scoreP10 = percentile(scores, 0.1);
        l.scoreP50 = percentile(scores, 0.5);
        l.scoreP90 = percentile(scores, 0.9);
        if (l.winRate() < l.floor) l.outOfBand.push_back("won " + pct(l.winRate()) + ", below its floor of " + pct(l.floor));
        if (l.stars[0]) l.outOfBand.push_back(std::to_string(l.stars[0]) + " wins earned no star (ST_1 too high)");
        if (l.faults) l.outOfBand.push_back(std::to_string(l.faults) + " games could not go on (" + l.firstFault + ")");
        for (const auto& [name, t] : l.checks) {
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
        zr.lastLevel = z + 1 < starts.size() ? starts[z + 1] - 1 : file.count();
        std::vector<double> rates;
        for (const auto& l : rating.levels) {
            if (l.zone == int(z)) rates.push_back(l.winRate());
        }
        zr.levels = int(rates.size());
        zr.medianWinRate = median(rates);
        everyZone &= zr.levels > 0;
        rating.zones.push_back(zr);
    }
    if (everyZone) {
        bool falling = true;
        for (size_t z = 1; z < rating.zones.size(); ++z) falling &= rating.zones[z].medianWinRate < rating.zones[z - 1].medianWinRate;
        rating.zonesFalling = falling;
    }
    return rating;
}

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
                          {"faults", l.faults},
                          {"checks", checks}});
    }
    json zones = json::array();
    for (const auto& z : r.zones) {
        zones.push_back({{"zone", z.zone}, {"firstLevel", z.firstLevel}, {"lastLevel", z.lastLevel}, {"levels", z.levels},
                         {"medianWinRate", z.medianWinRate}});
    }
    json doc{{"file", r.file}, {"seeds", r.seeds}, {"strategy", r.strategy}, {"levels", levels}, {"zones", zones},
             {"allInBand", r.allInBand()}};
    if (r.zonesFalling) doc["zonesFalling"] = *r.zonesFalling;
    return doc;
}

void printRating(const Rating& r, std::ostream& out) {
    for (const auto& l : r.levels) {
        out << "level " << l.level << " (zone " << l.zone << ", " << kindName(l.kind) << "): won " << pct(l.winRate())
            << " (floor " << pct(l.floor) << "), moves " << num(l.medianMovesUsed) << "/" << l.movesAllowed << ", score p50 "
            << num(l.scoreP50) << ", stars " << l.stars[1] << "/" << l.stars[2] << "/" << l.stars[3];
        if (l.inBand()) {
            out << ": in band\n";
        } else {
            out << ": OUT OF BAND";
            for (const auto& why : l.outOfBand) out << "; " << why;
            out << "\n";
        }
    }
    for (const auto& z : r.zones) {
        if (z.levels) out << "zone " << z.zone << " (levels " << z.firstLevel << "-" << z.lastLevel << "): median win rate "
                          << pct(z.medianWinRate) << "\n";
    }
    if (r.zonesFalling) out << "median win rates " << (*r.zonesFalling ? "fall zone by zone" : "DO NOT fall zone by zone") << "\n";
    int out_ = 0;
    for (const auto& l : r.levels) out_ += !l.inBand();
    out << r.levels.size() << " levels, " << r.seeds << " seeds, strategy " << r.strategy << ": "
        << (r.allInBand() ? "every level in its band" : std::to_string(out_) + " out of band") << "\n";
}

void writeReport(const LevelFileView& file, const Rating& r, std::ostream& out) {
    out << "# Level rating\n\n";
    out << "`zintaro-levels rate` of `" << file.path << "`: " << r.levels.size() << " levels, " << r.seeds
        << " seeds each (seeds 0 to " << r.seeds - 1 << "), strategy `" << r.strategy << "`, the tutorial played as its "
        << "instructions ask. Regenerate with `zintaro-levels rate " << file.path << " --seeds " << r.seeds << " --report "
        << "docs/levels/rating.md`.\n\n";
    out << (r.allInBand() ? "**Every level is in its band.**" : "**Some levels are out of their band.**") << "\n\n";
    out << "Bands: the tutorial levels (1, 2, 3, 6, 7, 14, 33) and the rate-prompt levels (18, 37) are won in at least "
        << pct(winRateFloor(LevelKind::Tutorial)) << " of the seeds, every other regular level in at least "
        << pct(winRateFloor(LevelKind::Regular)) << ", the hardcore levels in at least " << pct(winRateFloor(LevelKind::Hardcore))
        << "; every win earns a star; level 1's checks hold on every seed, level 6's on at least " << pct(LEVEL_6_CHECK_SHARE)
        << ".\n\n";

    out << "## Zones\n\n| zone | levels | first level | median win rate |\n|---|---|---|---|\n";
    for (const auto& z : r.zones) {
        out << "| " << z.zone << " | " << z.firstLevel << "–" << z.lastLevel << " | " << z.firstLevel << " | "
            << (z.levels ? pct(z.medianWinRate) : "not rated") << " |\n";
    }
    if (r.zonesFalling) out << "\nThe median win rate " << (*r.zonesFalling ? "falls" : "does **not** fall") << " zone by zone.\n";
    int end = 0;
    std::vector<int> hardcore;
    for (int n = 1; n <= file.count(); ++n) {
        if (file.level(n).isRegularLevelsEnd()) end = n;
        if (file.level(n).isHardcoreLevel()) hardcore.push_back(n);
    }
    out << "\nThe regular levels end at level " << end << " (`_bIsRegularLevelsEnd` \"true\", the only level with it). ";
    if (!hardcore.empty()) {
        out << hardcore.size() << " hardcore levels follow (`_bIsHardcoreLevel` \"true\"): levels " << hardcore.front() << " to "
            << hardcore.back() << ", all in zone " << zoneOf(hardcore.front()) << ".\n";
    }

    out << "\n## First appearances\n\n| feature | introduced at | first level in the file | |\n|---|---|---|---|\n";
    const auto& list = features();
    for (size_t f = 0; f < list.size(); ++f) {
        int first = 0;
        for (int n = 1; n <= file.count() && !first; ++n) {
            if (hasFeature(file.level(n), f)) first = n;
        }
        const std::string due = list[f].firstLevel ? std::to_string(list[f].firstLevel) : "free";
        const bool ok = !list[f].firstLevel || first == list[f].firstLevel;
        std::string name;
        for (char ch : list[f].name) name += ch == '|' ? std::string("\\|") : std::string(1, ch);
        out << "| " << name << " | " << due << " | " << (first ? std::to_string(first) : "none") << " | "
            << (ok ? "ok" : "**differs**") << " |\n";
    }

    out << "\n## Tutorial checks\n\n| level | check | held on |\n|---|---|---|\n";
    for (const auto& l : r.levels) {
        for (const auto& [name, t] : l.checks) {
            out << "| " << l.level << " | " << name << " | " << t.passed << " of " << t.total << " seeds (" << pct(t.rate()) << ") |\n";
        }
    }

    out << "\n## Levels\n\nMoves: the median moves used over all games, and to a win. Score: percentiles 10, 50 and 90 "
        << "of all games. Stars: wins with 1, 2 and 3 stars.\n\n";
    out << "| level | zone | kind | goal | moves | won | floor | moves used / to win | score p10 / p50 / p90 | stars 1/2/3 | ends | band |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& l : r.levels) {
        std::string ends;
        for (const auto& [reason, count] : l.reasons) {
            std::string shortReason = reason;
            if (shortReason.rfind("GAMEOVER_REASON_", 0) == 0) shortReason = shortReason.substr(16);
            ends += (ends.empty() ? "" : ", ") + shortReason + " " + std::to_string(count);
        }
        out << "| " << l.level << " | " << l.zone << " | " << kindName(l.kind) << " | " << l.goal << " | "
            << (l.movesAllowed > 0 ? std::to_string(l.movesAllowed) : "none") << " | " << pct(l.winRate()) << " | " << pct(l.floor)
            << " | " << num(l.medianMovesUsed) << " / " << num(l.medianMovesToWin) << " | " << num(l.scoreP10) << " / "
            << num(l.scoreP50) << " / " << num(l.scoreP90) << " | " << l.stars[1] << "/" << l.stars[2] << "/" << l.stars[3]
            << " | " << ends << " | " << (l.inBand() ? "in" : "**out**: " + l.outOfBand.front()) << " |\n";
    }
}

}  // namespace levels

// The long randomized run: every fixture level and every shipped level played
// to its end by autoplay over many seeds, with the board's invariants checked
// after every settle. The seeds are split over worker processes (the model's
// global services are per process), so the run stays short in every build.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "support/BoardRig.h"
#include "zintaro-boardsim/BoardSim.h"
#include "zintaro-boardsim/Player.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/grid/IceEnviroment.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/utils/GameRandom.h"

namespace {

constexpr int SEEDS = 200;
// The shipped file's levels, many more, each on fewer seeds (the level rating
// plays them on many more, without these checks).
constexpr int SHIPPED_SEEDS = 40;
constexpr int MOVE_CAP = 30;  // levels without limit and goal stop here

struct LevelRef {
    std::string file;
    int index;
    int seeds;
    std::shared_ptr<zintaro::game::settings::levels::LevelParams> params;
};

std::vector<LevelRef> allLevels() {
    std::vector<LevelRef> out;
    const std::vector<std::string> files{std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/construction.xml",
                                         std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/groups.xml",
                                         std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/obstacles.xml",
                                         std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml"};
    for (const auto& f : files) {
        auto r = zintaro::game::settings::levels::LevelFile::load(f);
        EXPECT_TRUE(r.ok()) << r.error;
        const int seeds = f.find(ZINTARO_PACKAGE_DIR) == 0 ? SHIPPED_SEEDS : SEEDS;
        for (size_t i = 0; i < r.levels.size(); ++i) out.push_back({f, int(i), seeds, std::move(r.levels[i])});
    }
    return out;
}

// One run; an empty text when it ended with a reason and every invariant held.
std::string playOne(const LevelRef& level, int seed) {
    zintaro::utils::GameRandom::seedDefaults((unsigned long long)seed);
    boardsim::BoardSim sim;
    auto& board = sim.board();
    boardsim::Player player(sim, false, (unsigned long long)seed);
    sim.buildLevel(*level.params);
    std::string fault;
    double lastScore = 0;
    int lastReshuffles = 0;
    int passAtReshuffle = 0;
    player.onSettled = [&] {
        if (!fault.empty()) return;
        // Every listed tile stands in its own cell; every cell's tile is a live, listed one.
        std::set<const void*> listed;
        for (const auto& t : board.grid().tiles()) {
            listed.insert(t.get());
            if (t->destroyed() || board.grid().getTileAt(t->col(), t->row()) != t.get()) {
                fault = "tile not in its cell " + std::to_string(t->col()) + "," + std::to_string(t->row());
            }
        }
        auto& cells = board.gridCells();
        for (const auto& column : cells) {
            for (const auto& cell : column) {
                if (cell->tile && !listed.count(cell->tile)) fault = "a cell holds a tile that left the board";
            }
        }
        // A settled board: above an empty playable cell the first tile (if any) cannot move into it.
        // A reshuffle (also the one of the level's set-up) moves tiles without a collapse: its
        // board is settled again only by the next end-of-move pass.
        if (player.reshuffles() != lastReshuffles) {
            lastReshuffles = player.reshuffles();
            passAtReshuffle = player.passes();
        }
        const bool reshuffled = player.passes() <= passAtReshuffle;
        for (size_t c = 0; c < cells.size() && fault.empty() && !reshuffled; ++c) {
            for (size_t r = 0; r < cells[c].size(); ++r) {
                auto* cell = cells[c][r].get();
                if (!cell->isPlayableSpace || cell->tile) continue;
                for (size_t up = r; up-- > 0;) {
                    auto* t = cells[c][up]->tile;
                    if (!t) continue;
                    if (t->properties().isMovable()) {
                        fault = "empty playable cell " + std::to_string(c) + "," + std::to_string(r) + " under a movable tile at row " +
                                std::to_string(up) + " (moving " + std::to_string(t->isInMovingState()) + ", queued " +
                                std::to_string(t->isQueuedToTakeDamage()) + ", y " + std::to_string(t->y()) + ")";
                    }
                    break;
                }
            }
        }
        // A board at rest with moves left offers a move (a group of two, or a free powerup
        // tile), or the level has ended; no moves left ends the level.
        if (fault.empty() && !board.isGameCompleted()) {
            auto& moves = board.movesCounter();
            if (moves.isMovesCounterActive() && moves.movesLeft() <= 0) fault = "no moves left, and the level goes on";
            else if (!testsupport::hasMove(board)) fault = "at rest with moves left, no move and no end";
        }
        // The ice spreaders are exactly the seeds and the iced tiles' cells, each once.
        if (fault.empty()) {
            std::multiset<std::pair<int, int>> listed;
            for (auto* cell : board.iceController().infectiousIceGridSpaces()) listed.insert({cell->col(), cell->row()});
            std::multiset<std::pair<int, int>> iced;
            for (const auto& column : cells) {
                for (const auto& cell : column) {
                    if (dynamic_cast<zintaro::gameplay::board::grid::IceEnviroment*>(cell->enviroment()) ||
                        (cell->tile && cell->tile->properties().isIced)) iced.insert({cell->col(), cell->row()});
                }
            }
            if (listed != iced) {
                fault = "ice spreaders (" + std::to_string(listed.size()) + ") do not match the iced cells and seeds (" +
                        std::to_string(iced.size()) + ")";
            }
        }
        const double score = zintaro::game::settings::DataAccessor::instance().scoreAggregator().score();
        if (score < lastScore) fault = "score went down";
        lastScore = score;
        if (board.movesCounter().isMovesCounterActive() && board.movesCounter().movesLeft() < 0) fault = "moves below 0";
    };
    const auto strategy = seed % 3 == 0 ? boardsim::Player::Strategy::Largest
                          : seed % 3 == 1 ? boardsim::Player::Strategy::First
                                          : boardsim::Player::Strategy::Random;
    player.autoplay(strategy, MOVE_CAP);
    if (player.reason().empty()) fault = "no end reason";
    if (!fault.empty()) return level.file + " level " + std::to_string(level.index) + " seed " + std::to_string(seed) + ": " + fault;
    return {};
}

}  // namespace

TEST(AutoplayRun, EveryFixtureLevelManySeedsEndsWithAReasonAndKeepsTheInvariants) {
    const auto levels = allLevels();
    ASSERT_FALSE(levels.empty());
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::pair<pid_t, int>> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            std::string report;
            int failures = 0;
            for (int seed = w; seed < SEEDS; seed += workers) {
                for (const auto& level : levels) {
                    if (seed >= level.seeds) continue;
                    std::string fault;
                    try {
                        fault = playOne(level, seed);
                    } catch (const std::exception& e) {
                        fault = level.file + " level " + std::to_string(level.index) + " seed " + std::to_string(seed) + ": " + e.what();
                    } catch (...) {
                        fault = level.file + " level " + std::to_string(level.index) + " seed " + std::to_string(seed) + ": exception";
                    }
                    if (!fault.empty() && ++failures <= 5) report += fault + "\n";
                }
            }
            if (failures > 5) report += "... and " + std::to_string(failures - 5) + " more\n";
            if (!report.empty() && write(fds[1], report.data(), report.size()) < 0) _exit(3);
            close(fds[1]);
            _exit(failures ? 1 : 0);
        }
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    for (auto& [pid, fd] : children) {
        std::string report;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker " << pid << " status " << status << "\n" << report;
    }
}

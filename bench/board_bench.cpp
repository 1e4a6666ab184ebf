// Costs of the board model's per-move and per-tick work on a full 9 x 9 level:
// the full group search (several per move), one logic tick of the update
// registry over the board and its tiles at rest, building a level, and reading
// the shipped level file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/eventbus/EventBusProxy.h"
#include "core/fsm/DefaultFSMFactory.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "zintaro-boardsim/BoardSim.h"
#include "zintaro-boardsim/Player.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/base/ObjectUpdateController.h"
#include "zintaro/utils/GameRandom.h"
#include "zintaro/utils/SeededRandom.h"

namespace {
using zintaro::game::settings::levels::LevelFile;

// Times the board at two levels. The search, tick and build benchmarks use a Rig, which wires a
// Board by hand to its bus, state machines and update registry and fills it from this text. The
// benchmarks in move_road drive a BoardSim instead, through a Player where taps are needed. Both
// ways set the random source before a level is built, so that a run can be repeated.
const char* LEVEL =
    "<d><L><l><Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
    "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3>"
    "<_gLayout>\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n"
    "</_gLayout><_gGlassSpaces>\nsssssssss\nsssssssss\n</_gGlassSpaces></l></L></d>";

struct Rig {
    // The bus keeps the addresses of pools and params, so both are declared before it.
    platform::data::Dict params{{"param.EventBusModule.usePoolManager", true}};
    core::poolmanager::DefaultPoolManagerImplementation pools;
    core::eventbus::EventBusProxy bus{&pools, &params};
    core::fsm::DefaultFSMFactory fsm{&bus, &pools};
    zintaro::gameplay::board::base::ObjectUpdateController registry;
    zintaro::utils::SeededRandom random{11};
    LevelFile::Result file = LevelFile::parse(LEVEL, "bench.xml");
    std::unique_ptr<zintaro::gameplay::board::Board> board;
    Rig() {
        // GameRandom is global and receives a pointer to this rig's own generator, so it must be
        // set before createLevel and cleared in the destructor.
        zintaro::utils::GameRandom::setRules(&random);
        registry.initilize(&bus);
        board = std::make_unique<zintaro::gameplay::board::Board>(&fsm, &bus, nullptr);
        registry.addObject(board.get());
        board->createLevel(file.levels[0].get());
    }
    // The board leaves the registry before it is disposed, and is destroyed while the bus and
    // state machine factory it was given still exist. The random rules are cleared last, before
    // the generator they point to goes away.
    ~Rig() {
        registry.removeObject(board.get());
        board->dispose();
        board.reset();
        zintaro::utils::GameRandom::setRules(nullptr);
    }
};

void BM_FullGroupSearch9x9(benchmark::State& state) {
    Rig rig;
    auto& finder = rig.board->matchRecognizer().groupFinder();
    for (auto _ : state) benchmark::DoNotOptimize(finder.getAllMatchableTileGroups(&rig.board->grid()).largestGroupSize);
}
BENCHMARK(BM_FullGroupSearch9x9);

void BM_LogicTickAtRest9x9(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.registry.updateLogic(33);
    // Reports how many objects are registered, so that the time can be read against the amount of
    // work.
    state.counters["entries"] = double(rig.registry.objects().size());
}
BENCHMARK(BM_LogicTickAtRest9x9);

void BM_BuildLevel9x9(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        // Builds a second board beside the rig's own from the level already parsed, so
        // construction, createLevel and dispose are timed but reading the XML is not.
        zintaro::gameplay::board::Board board(&rig.fsm, &rig.bus, nullptr);
        board.createLevel(rig.file.levels[0].get());
        board.dispose();
    }
}
BENCHMARK(BM_BuildLevel9x9);

void BM_ReadShippedLevelFile(benchmark::State& state) {
    const std::string path = std::string(ZINTARO_PACKAGE_DIR) + "/" + std::string(LevelFile::PATH);
    for (auto _ : state) benchmark::DoNotOptimize(LevelFile::load(path).levels.size());
}
BENCHMARK(BM_ReadShippedLevelFile);
}  // namespace

// The move road: a tick while every tile falls, a tap to its settled end of
// move, and whole levels played by autoplay (moves per second).
namespace move_road {

std::unique_ptr<zintaro::game::settings::levels::LevelParams> nineByNine() {
    std::string layout;
    for (int r = 0; r < 9; ++r) layout += ".........\n";
    const std::string colours = "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                                "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3>";
    auto r = zintaro::game::settings::levels::LevelFile::parse(
        "<d><L><Level><_nMovesAllowed>-1</_nMovesAllowed><_gLayout>\n" + layout + "</_gLayout>" + colours + "</Level></L></d>", "bench.xml");
    // The level is moved out because r ends here; at(0) throws if the parse gave no level.
    return std::move(r.levels.at(0));
}

void BM_TickWhileEveryTileFalls(benchmark::State& state) {
    zintaro::utils::GameRandom::seedDefaults(1);
    auto level = nineByNine();
    boardsim::BoardSim sim;
    sim.buildLevel(*level);
    auto& board = sim.board();
    // Shifts each tile against the fall by nine of its own diameters, the height of the board, and
    // starts its vertical move. With a diameter of 40, a tile at y 100 goes to -260.
    auto dropAll = [&] {
        for (const auto& t : board.grid().tiles()) {
            t->setY(t->y() - 9.0 * t->tileDiameter());
            t->moveVerticallyStart(0, 0);
        }
    };
    dropAll();
    for (auto _ : state) {
        // One tile that has stopped is enough to drop the whole board again, so no timed tick runs
        // with only part of the tiles moving. This scan is itself timed; only the drop is left
        // out.
        bool falling = true;
        for (const auto& t : board.grid().tiles()) falling = falling && t->isInMovingState();
        if (!falling) {
            state.PauseTiming();
            dropAll();
            state.ResumeTiming();
        }
        sim.tick();
    }
}
BENCHMARK(BM_TickWhileEveryTileFalls);

void BM_TapThroughToSettledEndOfMove(benchmark::State& state) {
    zintaro::utils::GameRandom::seedDefaults(2);
    auto level = nineByNine();
    boardsim::BoardSim sim;
    boardsim::Player player(sim, false, 2);
    sim.buildLevel(*level);
    // Brings the new level to rest before the first choice, so that the first timed tap starts
    // from the same kind of board as the later ones.
    player.settle();
    for (auto _ : state) {
        // Choosing the tap is timed together with playing it.
        auto pick = player.choose(boardsim::Player::Strategy::Largest);
        if (!pick) {
            state.SkipWithError("no usable tap");
            break;
        }
        player.tap(pick->first, pick->second);
    }
}
BENCHMARK(BM_TapThroughToSettledEndOfMove);

void BM_AutoplayShippedLevels(benchmark::State& state) {
    auto file = zintaro::game::settings::levels::LevelFile::load(std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml");
    if (!file.ok()) {
        state.SkipWithError(file.error.c_str());
        return;
    }
    int64_t moves = 0;
    unsigned long long seed = 0;
    for (auto _ : state) {
        for (const auto& level : file.levels) {
            // The seed rises with each level and is not reset between passes: with three levels
            // the first pass uses 1 to 3 and the second 4 to 6. Passes therefore play different
            // games, yet the sequence is the same in each run that starts from 0.
            zintaro::utils::GameRandom::seedDefaults(++seed);
            boardsim::BoardSim sim;
            boardsim::Player player(sim, false, seed);
            sim.buildLevel(*level);
            moves += player.autoplay(boardsim::Player::Strategy::Largest, 60);
        }
    }
    // The items are the moves autoplay returned, summed over levels and passes, so the rate
    // doesn't depend on how many levels the file holds.
    state.SetItemsProcessed(moves);
}
BENCHMARK(BM_AutoplayShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace move_road


BENCHMARK_MAIN();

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
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/base/ObjectUpdateController.h"
#include "zintaro/utils/GameRandom.h"
#include "zintaro/utils/SeededRandom.h"

namespace {
using zintaro::game::settings::levels::LevelFile;

const char* LEVEL =
    "<d><L><l><Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
    "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3>"
    "<_gLayout>\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n.........\n"
    "</_gLayout><_gGlassSpaces>\nsssssssss\nsssssssss\n</_gGlassSpaces></l></L></d>";

struct Rig {
    platform::data::Dict params{{"param.EventBusModule.usePoolManager", true}};
    core::poolmanager::DefaultPoolManagerImplementation pools;
    core::eventbus::EventBusProxy bus{&pools, &params};
    core::fsm::DefaultFSMFactory fsm{&bus, &pools};
    zintaro::gameplay::board::base::ObjectUpdateController registry;
    zintaro::utils::SeededRandom random{11};
    LevelFile::Result file = LevelFile::parse(LEVEL, "bench.xml");
    std::unique_ptr<zintaro::gameplay::board::Board> board;
    Rig() {
        zintaro::utils::GameRandom::setRules(&random);
        registry.initilize(&bus);
        board = std::make_unique<zintaro::gameplay::board::Board>(&fsm, &bus, nullptr);
        registry.addObject(board.get());
        board->createLevel(file.levels[0].get());
    }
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
    state.counters["entries"] = double(rig.registry.objects().size());
}
BENCHMARK(BM_LogicTickAtRest9x9);

void BM_BuildLevel9x9(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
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

BENCHMARK_MAIN();

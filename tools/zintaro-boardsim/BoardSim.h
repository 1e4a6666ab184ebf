#pragma once
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.h"
#include "core/fsm/DefaultFSMFactory.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "platform/data/Value.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/base/ObjectUpdateController.h"
#include "zintaro/gameplay/core/IEffectsManager.h"

namespace boardsim {

struct Options {
    std::string levelsFile;
    int level = 0;
    unsigned long long seed = 0;
    bool json = false;
    enum class Command { None, Dump, FallDemo, Play } command = Command::None;
    // Cells tapped in order, each once the board is at rest.
    std::vector<std::pair<int, int>> taps;
    bool trace = false;
    bool autoplay = false;
    std::string strategy = "largest";
    // The tutorial's rules in a play run (--tutorial / --no-tutorial); unset:
    // on for the levels whose tutorial has instructions (level N + 1 counted from 1).
    std::optional<bool> tutorial;
};

// Parses the command line; on a fault returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

// The real board model on the real frame services, driven headless. Every
// event it records is {tick, type, data}; commands print one report, as text
// or as one JSON document.
// What the board model asks of the game panel's effects for its rules: the
// flight time of the final party's bombs, which delays their explosions as
// on screen (the rest of the effects draws only).
class PartyFlights : public zintaro::gameplay::core::IEffectsManager {
public:
    explicit PartyFlights(zintaro::gameplay::board::Board* const* board) : _board(board) {}
    void update(double) override {}
    void createPowerupEffect(zintaro::gameplay::board::tiles::Tile*) override {}
    int32_t createPartyBombEffect(double x, double y, int32_t col, int32_t row) override;

private:
    zintaro::gameplay::board::Board* const* _board;
};

class BoardSim {
public:
    BoardSim();
    ~BoardSim();

    // Loads the level file and builds level `index`; false with `error` set on a bad file or index.
    bool buildLevel(const std::string& file, int index, std::string& error);
    // Builds a copy of an already loaded level (runs over many seeds read the file once).
    void buildLevel(const zintaro::game::settings::levels::LevelParams& level);
    // One logic tick of 33 ms, then one render of every moving tile.
    void tick();

    platform::data::Value dumpReport() const;
    static platform::data::Value fallDemoReport();

    zintaro::gameplay::board::Board& board() { return *_board; }
    core::eventbus::EventBusProxy& bus() { return _bus; }
    const platform::data::List& events() const { return _events; }

private:
    void record(const std::string& type, platform::data::Value data);
    void watchGrid();

    platform::data::Dict _params{{"param.EventBusModule.usePoolManager", true}};
    core::poolmanager::DefaultPoolManagerImplementation _pools;
    core::eventbus::EventBusProxy _bus{&_pools, &_params};
    core::fsm::DefaultFSMFactory _fsm{&_bus, &_pools};
    zintaro::gameplay::board::base::ObjectUpdateController _registry;
    std::unique_ptr<zintaro::gameplay::board::Board> _board;
    zintaro::gameplay::board::Board* _boardRef = nullptr;
    PartyFlights _flights{&_boardRef};
    std::vector<std::unique_ptr<zintaro::game::settings::levels::LevelParams>> _levels;
    int _levelIndex = -1;
    int _tick = 0;
    platform::data::List _events;
};

// Text forms of the reports.
void printDump(const platform::data::Value& report, std::ostream& out);
void printFallDemo(const platform::data::Value& report, std::ostream& out);

}  // namespace boardsim

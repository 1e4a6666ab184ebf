// zintaro-boardsim: the board model, headless, for maintainers and scripts.
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BoardSim.h"
#include "zintaro/utils/GameRandom.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = boardsim::parseOptions(args, error);
    if (!options) {
        std::cerr << "zintaro-boardsim: " << error << "\n" << boardsim::usage();
        return 2;
    }
    zintaro::utils::GameRandom::seedDefaults(options->seed);
    platform::data::Value report;
    if (options->command == boardsim::Options::Command::FallDemo) {
        report = boardsim::BoardSim::fallDemoReport();
        if (options->json) std::cout << report.toJson().dump(2) << "\n";
        else boardsim::printFallDemo(report, std::cout);
        return 0;
    }
    boardsim::BoardSim sim;
    if (!sim.buildLevel(options->levelsFile, options->level, error)) {
        std::cerr << "zintaro-boardsim: " << error << "\n";
        return 1;
    }
    report = sim.dumpReport();
    if (options->json) std::cout << report.toJson().dump(2) << "\n";
    else boardsim::printDump(report, std::cout);
    return 0;
}

// zintaro-boardsim: the board model, headless, for maintainers and scripts.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BoardSim.h"
#include "Player.h"
#include "Tutorial.h"
#include "zintaro/utils/GameRandom.h"

// Runs one command and turns its outcome into an exit status: 2 when the options do not parse, 1
// when the level cannot be built, 3 when playing throws, 0 otherwise. Errors go to std::cerr, so
// std::cout carries just the report and a script can parse it.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = boardsim::parseOptions(args, error);
    if (!options) {
        std::cerr << "zintaro-boardsim: " << error << "\n" << boardsim::usage();
        return 2;
    }
    // Seeded before the fall demo or any board code runs, so that whatever they draw from the
    // default generators follows from the seed.
    zintaro::utils::GameRandom::seedDefaults(options->seed);
    platform::data::Value report;
    if (options->command == boardsim::Options::Command::FallDemo) {
        report = boardsim::BoardSim::fallDemoReport();
        if (options->json) std::cout << report.toJson().dump(2) << "\n";
        else boardsim::printFallDemo(report, std::cout);
        return 0;
    }
    const bool play = options->command == boardsim::Options::Command::Play;
    // The game's tutorial controller for the level, made with the board (as the game makes it).
    const int levelNumber = options->level + 1;
    // Declared before sim so that it is destroyed after it: the scope has to cover the creation of
    // the board.
    std::optional<boardsim::TutorialScope> tutorial;
    // An explicit tutorial option wins over hasTutorial. Level numbers here count from 1:
    // options->level 0 asks about level 1. A run that is not a play run never opens the scope.
    if (play && options->tutorial.value_or(boardsim::hasTutorial(levelNumber))) tutorial.emplace(levelNumber);
    boardsim::BoardSim sim;
    // A play run listens from before the level is built: the construction may already end it.
    std::unique_ptr<boardsim::Player> playerHolder;
    // Declared after the player, whose reference it keeps, so it is destroyed first.
    std::unique_ptr<boardsim::TutorialHost> host;
    if (play) {
        playerHolder = std::make_unique<boardsim::Player>(sim, options->trace, options->seed);
        if (tutorial) host = std::make_unique<boardsim::TutorialHost>(sim, *playerHolder, levelNumber);
    }
    // Takes the index from 0, unlike the tutorial calls above, which take levelNumber.
    if (!sim.buildLevel(options->levelsFile, options->level, error)) {
        std::cerr << "zintaro-boardsim: " << error << "\n";
        return 1;
    }
    if (play) {
        try {
            boardsim::Player& player = *playerHolder;
            player.settle();
            // The goal banner (or the first level's fade-in) is gone: the tutorial's first step.
            if (host) host->levelStarted();
            // The listed taps come first and autoplay goes on from the position they leave. The
            // count in made is autoplay's alone.
            for (const auto& [c, r] : options->taps) player.tap(c, r);
            int made = 0;
            if (options->autoplay) {
                made = player.autoplay(*boardsim::Player::strategyNamed(options->strategy));
            }
            platform::data::Value final = player.finalReport();
            if (options->json) {
                // The player's events follow the sim's as one block; the two lists are not merged
                // by time.
                platform::data::List events = sim.events();
                for (const auto& e : player.events()) events.push_back(e);
                platform::data::Value doc = platform::data::Value::map(
                    {{"moves", platform::data::Value(player.moves())}, {"events", platform::data::Value(std::move(events))}, {"final", final}});
                if (options->trace) {
                    platform::data::List lines;
                    for (const auto& l : player.traceLines()) lines.push_back(l);
                    doc.asMap();
                    // The trace is set on a separate Dict that then becomes the new doc, so the
                    // key is in the output whether or not asMap shares its storage.
                    platform::data::Dict d = doc.asMap();
                    d.set("trace", platform::data::Value(std::move(lines)));
                    doc = platform::data::Value(std::move(d));
                }
                std::cout << doc.toJson().dump(2) << "\n";
            } else {
                for (const auto& l : player.traceLines()) std::cout << l << "\n";
                for (const auto& m : player.moves()) {
                    std::cout << "tap " << m["cell"]["col"].asNumber() << "," << m["cell"]["row"].asNumber() << ": group "
                              << m["groupSize"].asNumber() << ", score +" << m["scoreGained"].asNumber() << ", moves left "
                              << m["movesLeft"].asNumber() << "\n";
                }
                if (options->autoplay) std::cout << "moves made: " << made << "\n";
                // A null reason has two meanings, told apart by finished(): the tutorial ended the
                // level, or the taps ran out first. The JSON form passes final on as it is,
                // without these texts.
                const std::string reason = !final["reason"].isNull() ? final["reason"].asString()
                                           : player.finished()      ? std::string("(none: the tutorial led to the next level)")
                                                                    : std::string("(level not over)");
                std::cout << "final score: " << final["score"].asNumber() << "\nstars: " << final["stars"].asNumber()
                          << "\nend reason: " << reason
                          << "\nmoves used: " << final["movesUsed"].asNumber() << "\n";
            }
        } catch (const std::exception& e) {
            std::cerr << "zintaro-boardsim: internal error: " << e.what() << "\n";
            return 3;
        }
        return 0;
    }
    // Reached when the command is neither the fall demo nor play: the level is reported as built,
    // with no tap made.
    report = sim.dumpReport();
    if (options->json) std::cout << report.toJson().dump(2) << "\n";
    else boardsim::printDump(report, std::cout);
    return 0;
}

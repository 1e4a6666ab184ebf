#pragma once
#include <optional>
#include <string>

#include "platform/data/Value.h"

namespace tavrin::analytics::sdk {

// One gameplay of the run: its id, mode and sub-mode, and the counters
// collected since its begin or its last pause (name to number).
class GamePlayContext {
public:
    using Text = std::optional<std::string>;

    explicit GamePlayContext(std::string gamePlayId, Text gameMode = {}, Text gameSubMode = {})
        : _gamePlayId(std::move(gamePlayId)), _gameMode(std::move(gameMode)), _gameSubMode(std::move(gameSubMode)) {}

    const std::string& gamePlayId() const { return _gamePlayId; }
    void setGamePlayId(std::string id) { _gamePlayId = std::move(id); }
    const Text& gameMode() const { return _gameMode; }
    const Text& gameSubMode() const { return _gameSubMode; }
    const platform::data::Dict& stats() const { return _stats; }
    platform::data::Dict& stats() { return _stats; }
    void setStats(platform::data::Dict stats) { _stats = std::move(stats); }

private:
    std::string _gamePlayId;
    Text _gameMode;
    Text _gameSubMode;
    platform::data::Dict _stats;
};

}  // namespace tavrin::analytics::sdk

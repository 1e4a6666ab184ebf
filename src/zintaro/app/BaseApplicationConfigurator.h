#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/app/ApplicationConfigurator.h"

namespace zintaro::app {

// The game's configurator: the ten core modules with their parameters (the
// media services, bus, pools, state machines, sound, animation, GUI, panels,
// localisation in five locales, the local store "zintaroSO"), and the game
// object. Until the game shell exists the game object is a plain BaseGame
// that draws nothing.
class BaseApplicationConfigurator : public core::app::ApplicationConfigurator {
public:
    static constexpr const char* DEFAULT_LOCALE = "en-US";
    static constexpr const char* SUPPORTED_LOCALES = "en-US,es-ES,fr-FR,de-DE,it-IT";
    static constexpr const char* LOCAL_STORE_NAME = "zintaroSO";

    // `dataDir`: the data folder the local store lives in.
    BaseApplicationConfigurator(Actions actions, std::filesystem::path dataDir);

    std::unique_ptr<core::game::IGame> createGame(platform::data::Dict& gameParams) override;

    // A level to open at once when the game starts (`--level N`, index from
    // 0), with the rules' random seed (`--seed S`); -1: none.
    void setDirectLevel(int level, std::optional<uint64_t> seed);
    int directLevel() const { return _directLevel; }

protected:
    // The game object, wrapped in one that opens the direct level when one was asked for.
    std::unique_ptr<core::game::IGame> withDirectLevel(std::unique_ptr<core::game::IGame> game,
                                                       const platform::data::Dict& gameParams) const;

    std::filesystem::path _dataDir;
    int _directLevel = -1;
    std::optional<uint64_t> _directSeed;
};

}  // namespace zintaro::app

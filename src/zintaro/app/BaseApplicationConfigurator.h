#pragma once
#include <filesystem>
#include <memory>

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

protected:
    std::filesystem::path _dataDir;
};

}  // namespace zintaro::app

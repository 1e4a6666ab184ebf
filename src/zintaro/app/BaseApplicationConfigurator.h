#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/app/ApplicationConfigurator.h"
#include "core/app/IApplicationContext.h"
#include "core/fsm/IFSMConfiguration.h"
#include "core/game/BaseGame.h"

namespace zintaro::app {

// The game's configurator: the ten core modules with their parameters (the
// media services, bus, pools, state machines, sound, animation, GUI, panels,
// localisation in five locales, the local store "zintaroSO"), and the game
// object with its app state-machine configuration.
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
    // The configuration (made with the context of the parameters) goes into
    // the parameters; the game object is made from them, told the direct
    // level when one was asked for, and initialised.
    template <class Configuration, class GameObject>
    std::unique_ptr<core::game::IGame> makeGame(platform::data::Dict& gameParams) const {
        auto* context = gameParams.find(core::game::BaseGame::GAME_PARAM_APP_CONTEXT)
                            ? gameParams.find(core::game::BaseGame::GAME_PARAM_APP_CONTEXT)->as<core::app::IApplicationContext>()
                            : nullptr;
        if (context)
            gameParams.set(GameObject::GAME_PARAM_FSM_CONFIG,
                           platform::data::Value::shared<core::fsm::IFSMConfiguration>(Configuration::template create<Configuration>(*context)));
        auto game = std::make_unique<GameObject>(gameParams);
        if (_directLevel >= 0) game->setDirectLevel(_directLevel, _directSeed);
        game->initialize();
        return game;
    }

    std::filesystem::path _dataDir;
    int _directLevel = -1;
    std::optional<uint64_t> _directSeed;
};

}  // namespace zintaro::app

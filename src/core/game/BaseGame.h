#pragma once
#include <string_view>

#include "core/game/IGame.h"
#include "platform/data/Value.h"

namespace core::app {
class IApplicationContext;
}

namespace core::game {

// The base of the game object. Its parameters carry the application context
// (a reference of type IApplicationContext) and the scene root; the native
// stage comes from the context's IScreenResolutionResolver.
class BaseGame : public IGame {
public:
    static constexpr std::string_view GAME_PARAM_APP_CONTEXT = "game.parameter.appContext";
    static constexpr std::string_view GAME_PARAM_SCENE_ROOT = "game.parameter.sceneRoot";

    explicit BaseGame(const platform::data::Dict& gameParams);

    void initialize() override {}
    void start() override { _isPaused = false; }
    void pause() override { _isPaused = true; }
    void resume() override { _isPaused = false; }
    bool isPaused() const override { return _isPaused; }
    void updateLogic(double) override {}
    void render(double) override {}
    void destroy() override {}

protected:
    app::IApplicationContext* _context = nullptr;
    platform::data::Value _sceneRoot;
    bool _isPaused = false;
    platform::data::Value _stage;
};

}  // namespace core::game

/*
 * Fills the game's context, scene root and stage from the parameters; whatever is absent leaves
 * its member at the default.
 */
#include "core/game/BaseGame.h"

#include "core/app/IApplicationContext.h"
#include "core/app/IScreenResolutionResolver.h"

namespace core::game {

BaseGame::BaseGame(const platform::data::Dict& gameParams) {
    if (const platform::data::Value* ctx = gameParams.find(GAME_PARAM_APP_CONTEXT)) _context = ctx->as<app::IApplicationContext>();
    if (const platform::data::Value* root = gameParams.find(GAME_PARAM_SCENE_ROOT)) _sceneRoot = *root;
    // The stage needs both a context and a resolver registered in it.
    if (_context)
        if (auto* resolver = _context->getRealization<app::IScreenResolutionResolver>()) _stage = resolver->getStage();
}

}  // namespace core::game

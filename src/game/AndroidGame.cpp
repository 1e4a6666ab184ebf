#include "game/AndroidGame.h"

#include "platform/log/Log.h"

namespace game {

namespace {
constexpr const char* LOG = "app";
}

AndroidGame::~AndroidGame() { destroy(); }

void AndroidGame::initialize() {
    // The store, ad, game-service and notification objects come with their own
    // work; until then each is left out, with one line.
    platform::log::info(LOG, "push notifications are not built yet: no push manager");
    platform::log::info(LOG, "ads are not built yet: no ad mediator");
    platform::log::info(LOG, "local notifications are not built yet: no notification manager");
    platform::log::info(LOG, "game services are not built yet: no game-service manager");
    Game::initialize();
}

void AndroidGame::start() {
    Game::start();
    platform::log::info(LOG, "purchases are not built yet: no purchase director");
}

void AndroidGame::destroy() { Game::destroy(); }

}  // namespace game

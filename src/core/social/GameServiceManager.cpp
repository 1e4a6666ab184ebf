/*
 * Turns scene events from the event bus into calls on the game-services provider, and turns the
 * provider's sign-in results back into scene events on the same bus. One table pairs scene events
 * and topics with handlers, and both subscribing and unsubscribing walk it, so the two stay in
 * step. The ids are static strings shared by the whole process, so a value from configure counts
 * only for calls made after it. Initialize releases the earlier services before it stores and
 * subscribes to the new ones; destroy undoes this and nulls both pointers, after which the
 * handlers have no effect.
 */
#include "core/social/GameServiceManager.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "gameservice/IGameServicesProvider.h"
#include "gameservice/events/GameServiceEvent.h"
#include "platform/log/Log.h"
#include "platform/runtime/Settings.h"
#include "zintaro/game/settings/EventBusConstants.h"

namespace core::social {
namespace {
using EBC = zintaro::game::settings::EventBusConstants;
using ::gameservice::events::GameServiceEvent;
using Handler = void (GameServiceManager::*)(platform::events::Event&);

// One row of the subscription table. The views do not own their text, so the constants they point
// to must live as long as the table. The member pointer is paired with an instance only when the
// row is registered.
struct Subscription {
    std::string_view type;
    std::string_view topic;
    Handler handler;
};

// The ten scene events, in the order they are subscribed.
const Subscription SUBSCRIPTIONS[] = {
    {EBC::UI_EVENT_LOGIN_TO_GAMESERVICE, EBC::TOPIC_UI, &GameServiceManager::onLogin},
    {EBC::UI_EVENT_LOGOUT_FROM_GAMESERVICE, EBC::TOPIC_UI, &GameServiceManager::onLogout},
    {EBC::UI_EVENT_SHOW_GAMESERVICE_ACHIEVEMENTS, EBC::TOPIC_UI, &GameServiceManager::onShowAchievements},
    {EBC::UI_EVENT_SHOW_GAMESERVICE_LEADERBOARD, EBC::TOPIC_UI, &GameServiceManager::onShowLeaderboard},
    {EBC::GAME_SERVICES_LB_SEND_STARS, EBC::TOPIC_GAME_SERVICES, &GameServiceManager::onSendStars},
    {EBC::ACHIEVEMENTS_EVENT_TILE_WAS_DESTROYED, EBC::TOPIC_ACHIEVEMENTS, &GameServiceManager::onTileDestroyed},
    {EBC::ACHIEVEMENTS_EVENT_POWERUP_WAS_APPLIED, EBC::TOPIC_ACHIEVEMENTS, &GameServiceManager::onPowerupApplied},
    {EBC::ACHIEVEMENTS_EVENT_LAST_LEVEL_COMPLETED, EBC::TOPIC_ACHIEVEMENTS, &GameServiceManager::onLastLevelCompleted},
    {EBC::ACHIEVEMENTS_EVENT_CHAIN_WAS_BROKEN, EBC::TOPIC_ACHIEVEMENTS, &GameServiceManager::onChainBroken},
    {EBC::ACHIEVEMENTS_EVENT_BADDIE_TILE_WAS_DESTROYED, EBC::TOPIC_ACHIEVEMENTS, &GameServiceManager::onBaddieTileDestroyed},
};
}  // namespace

// The bus and the provider hold listeners tied to `this`, so they must be removed before the
// object goes. Both services therefore have to outlive the manager, unless destroy was called
// earlier.
GameServiceManager::~GameServiceManager() { destroy(); }

void GameServiceManager::configure(const platform::runtime::Settings& settings) {
    // An empty value leaves the id as it is, so a second call with fewer settings keeps what the
    // first one stored.
    auto take = [&settings](const char* key, std::string& into) {
        const std::string v = settings.text(key);
        if (!v.empty()) into = v;
    };
    take(SETTING_ACH_TILE_HERO, ACH_ID_TILE_HERO);
    take(SETTING_ACH_POWER_MASTER, ACH_ID_POWER_MASTER);
    take(SETTING_ACH_MASTER_OF_ZR, ACH_ID_MASTER_OF_ZR);
    take(SETTING_ACH_FREE, ACH_ID_FREE);
    take(SETTING_ACH_MASK_COLLECTOR, ACH_ID_MASK_COLLECTOR);
    take(SETTING_LEADERBOARD, LEADERBOARD_ID);
}

void GameServiceManager::initialize(app::IApplicationContext& context) {
    _context = &context;
    // A null from either lookup is passed on as it is; the overload below deals with it.
    initialize(context.getRealization<eventbus::IQovEventBus>(), context.getRealization<::gameservice::IGameServicesProvider>());
}

void GameServiceManager::initialize(eventbus::IQovEventBus* eventBus, ::gameservice::IGameServicesProvider* provider) {
    // The old listeners must go while the pointers still name the old services; after the
    // assignments below they could no longer be reached. On a first call both pointers are null
    // and this does nothing.
    destroy();
    _eventBus = eventBus;
    _provider = provider;
    // A missing service is logged but does not stop the set-up: the one that is present is still
    // subscribed. With both missing, the message names the event bus.
    if (!_eventBus || !_provider) {
        platform::log::error("gameservice", std::string("the game service manager has no ") +
                                                (_eventBus ? "game-services provider" : "event bus") +
                                                ": sign-in and achievements are off");
    }
    subscribe();
}

void GameServiceManager::subscribe() {
    if (_eventBus)
        for (const auto& sub : SUBSCRIPTIONS) _eventBus->addSceneEventListener(sub.type, this, sub.handler, sub.topic);
    if (_provider) {
        _provider->addEventListener(GameServiceEvent::AUTH_SIGNED_OUT, this, &GameServiceManager::onSignedOut);
        _provider->addEventListener(GameServiceEvent::AUTH_SUCCEEDED, this, &GameServiceManager::onSignedIn);
        _provider->addEventListener(GameServiceEvent::AUTH_FAILED, this, &GameServiceManager::onSignInFailed);
    }
}

void GameServiceManager::destroy() {
    // The provider drops its listeners by owner in one call, while the bus needs the same type,
    // handler and topic that subscribe used. The pointers are nulled afterwards, which makes a
    // repeated call harmless.
    if (_provider) _provider->removeListenersOf(this);
    if (_eventBus)
        for (const auto& sub : SUBSCRIPTIONS) _eventBus->removeSceneEventListener(sub.type, this, sub.handler, sub.topic);
    _provider = nullptr;
    _eventBus = nullptr;
}

// Progress in steps. Without a provider the report is dropped, not kept for later.
void GameServiceManager::reportAchievement(const std::string& id, int32_t steps) {
    if (_provider) _provider->reportAchievementProgress(id, steps);
}

bool GameServiceManager::isAuthenticated() { return _provider && _provider->isAuthenticated(); }

void GameServiceManager::onLogin(platform::events::Event&) {
    if (_provider) _provider->authenticate();
}
void GameServiceManager::onLogout(platform::events::Event&) {
    if (_provider) _provider->signOut();
}
void GameServiceManager::onShowAchievements(platform::events::Event&) {
    if (_provider) _provider->showAchievements();
}
void GameServiceManager::onShowLeaderboard(platform::events::Event&) {
    if (_provider) _provider->showLeaderboard(LEADERBOARD_ID);
}
void GameServiceManager::onSendStars(platform::events::Event&) {}
// One event is one step: ten destroyed tiles give ten separate reports of 1, with no batching
// here.
void GameServiceManager::onTileDestroyed(platform::events::Event&) { reportAchievement(ACH_ID_TILE_HERO, 1); }
void GameServiceManager::onPowerupApplied(platform::events::Event&) { reportAchievement(ACH_ID_POWER_MASTER, 1); }
void GameServiceManager::onLastLevelCompleted(platform::events::Event&) {
    // This achievement is reported without a step count, so it goes straight to the provider and
    // needs its own null check.
    if (_provider) _provider->reportAchievement(ACH_ID_MASTER_OF_ZR);
}
void GameServiceManager::onChainBroken(platform::events::Event&) { reportAchievement(ACH_ID_FREE, 1); }
void GameServiceManager::onBaddieTileDestroyed(platform::events::Event&) { reportAchievement(ACH_ID_MASK_COLLECTOR, 1); }

void GameServiceManager::onSignedOut(platform::events::Event&) {
    // The provider's event is not forwarded; the scene event goes out with empty data.
    if (_eventBus) _eventBus->dispatchSceneEventWith(EBC::GAME_SERVICES_LOGGED_OUT, {}, EBC::TOPIC_GAME_SERVICES);
}
void GameServiceManager::onSignedIn(platform::events::Event& e) {
    if (_eventBus) _eventBus->dispatchSceneEventWith(EBC::GAME_SERVICES_LOGGED_IN, {}, EBC::TOPIC_GAME_SERVICES);
    onSendStars(e);
}
void GameServiceManager::onSignInFailed(platform::events::Event&) {}

}  // namespace core::social

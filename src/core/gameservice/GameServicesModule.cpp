/*
 * Chooses one of two game-service providers at start-up, initialises it and hands it out by
 * interface name. The constructor only registers the name and the module info. The provider exists
 * from initialize() on, and getRealization() gives a null value before that and after destroy().
 */
#include "core/gameservice/GameServicesModule.h"

#include "core/common/logger/ErrorLog.h"
#include "core/gameservice/FakeManager.h"
#include "core/gameservice/GameServicesModuleInfo.h"
#include "core/gameservice/GoogleGamesManager.h"
#include "util/CommonContextParams.h"

namespace core::gameservice {

GameServicesModule::GameServicesModule() {
    _interfaces.emplace_back(INTERFACE_GAME_SERVICES);
    _info = std::make_unique<GameServicesModuleInfo>(std::string(MODULE_NAME));
}

void GameServicesModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    const platform::data::Value* flag = params.find(PARAM_USE_FAKE_IMPLEMENTATION);
    // A missing parameter counts as false, so the Play Games provider is the default.
    _useFake = flag && flag->isTrue();
    if (_useFake)
        _provider = std::make_unique<FakeManager>();
    else
        _provider = std::make_unique<GoogleGamesManager>();
    const platform::data::Value* stage = params.find(util::CommonContextParams::PARAM_STAGE);
    _provider->initialize(stage ? *stage : platform::data::Value::null());
    // The provider's initialize() returns nothing to check, so the module becomes ready even on a
    // device without Play Games.
    handleModuleInitialization();
}

platform::data::Value GameServicesModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_GAME_SERVICES) {
        common::logger::ErrorLog::add("interface not registred");
        return {};
    }
    if (!_provider || _destroyed) return {};
    // A non-owning reference: the module keeps the provider, so the value must not be used once
    // the module is gone.
    return platform::data::Value::ref<::gameservice::IGameServicesProvider>(_provider.get());
}

void GameServicesModule::destroy() {
    // The provider stays alive with the module: others may still point at it
    // during teardown. It is no longer offered.
    BaseModule::destroy();
    _destroyed = true;
}

}  // namespace core::gameservice

/*
 * Wraps the sound manager as a module: the constructor announces the interface, initialize builds
 * the manager, and getRealization hands it out.
 */
#include "core/sounds/SoundModule.h"

#include "core/sounds/SoundModuleInfo.h"

namespace core::sounds {

SoundModule::SoundModule(soundManager::SoundManager::Services services) : _services(services) {
    _interfaces.emplace_back(INTERFACE_ISOUND_MANAGER);
    _info = std::make_unique<SoundModuleInfo>(std::string(MODULE_NAME));
}

void SoundModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _manager = std::make_unique<soundManager::SoundManager>(&context, _services);
    handleModuleInitialization();
}

// Empty before initialize and for other keys. The value refers to a manager this module still
// owns.
platform::data::Value SoundModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_ISOUND_MANAGER || !_manager) return {};
    return platform::data::Value::ref<ISoundManager>(_manager.get());
}

}  // namespace core::sounds

#pragma once
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "core/sounds/ISoundManager.h"
#include "core/sounds/soundManager/SoundManager.h"

namespace core::sounds {

// Offers ISoundManager; needs the asset module; ready at once.
class SoundModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "SoundManagerModule";
    static constexpr std::string_view INTERFACE_ISOUND_MANAGER = ISoundManager::QUALIFIED_NAME;

    // The services the manager works with (empty: from the context and the
    // process's sound output and animation clock).
    explicit SoundModule(soundManager::SoundManager::Services services = {});
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    // The manager stays as it is.
    void destroy() override { BaseModule::destroy(); }

    soundManager::SoundManager* manager() const { return _manager.get(); }

private:
    soundManager::SoundManager::Services _services;
    std::unique_ptr<soundManager::SoundManager> _manager;
};

}  // namespace core::sounds

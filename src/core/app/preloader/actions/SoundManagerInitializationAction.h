#pragma once
#include <memory>
#include <string_view>

#include <pugixml.hpp>

#include "core/app/preloader/BaseApplicationPreloaderAction.h"

namespace core::sounds {
class ISoundManager;
}

namespace core::app::preloader::actions {

// Initialises the sound manager from the sound list that the core asset list
// loaded, and completes once the manager announces it is initialised. Without
// the sound list in the file cache, or with a list that is not XML, it fails
// with an error naming the file.
class SoundManagerInitializationAction : public BaseApplicationPreloaderAction {
public:
    static constexpr std::string_view ID = "action.soundManagerInitialization";
    static constexpr const char* FILE_SOUNDS_CONFIG = "assets/config/sounds.xml";
    static constexpr double WEIGHT = 0.05;

    SoundManagerInitializationAction();
    ~SoundManagerInitializationAction() override;
    void execute(IApplicationContext& context) override;

private:
    void onInitialized(platform::events::Event& event);
    void stopListening();

    sounds::ISoundManager* _sm = nullptr;
    pugi::xml_document _soundList;
};

}  // namespace core::app::preloader::actions

#include "game/fsm/AndroidInitializeState.h"

#include "core/app/IApplicationContext.h"
#include "core/localization/ILocalizationManager.h"
#include "core/saldor/ICommunicationManager.h"
#include "core/saldor/IConfiguration.h"
#include "game/purchase/StoreManager.h"
#include "platform/log/Log.h"

namespace game::fsm {

namespace {
constexpr const char* LOG = "app";
}

void AndroidInitializeState::enter() {
    setLanguage();
    initializeGameData();
    registerFonts();
    registerPanels();
    initializeLevelSystem();
    initializeStore();
    goToIntro();
}

std::string AndroidInitializeState::languageOf(std::string configured) {
    if (const size_t underscore = configured.find('_'); underscore != std::string::npos) configured[underscore] = '-';
    return configured;
}

void AndroidInitializeState::setLanguage() {
    auto* page = context()->getRealization<core::saldor::ICommunicationManager>();
    auto* localization = context()->getRealization<core::localization::ILocalizationManager>();
    if (!page || !localization) {
        platform::log::warning(LOG, "no page bridge or localisation service: the UI language stays as it is");
        return;
    }
    localization->setCurrentLanguage(languageOf(page->configuration().language()));
}

void AndroidInitializeState::registerPanels() { InitializeState::registerPanels(); }

void AndroidInitializeState::initializeStore() { purchase::StoreManager::instance().initialize(*context()); }

}  // namespace game::fsm

/*
 * Carries the app through start-up in one fixed sequence that ends by leaving for the title. The
 * steps mix inherited ones with the device's own: language, extra panels and store. A missing page
 * bridge, localisation service or panel manager skips the work that needs it and the sequence goes
 * on.
 */
#include "game/fsm/AndroidInitializeState.h"

#include "core/app/IApplicationContext.h"
#include "core/localization/ILocalizationManager.h"
#include "core/saldor/ICommunicationManager.h"
#include "core/saldor/IConfiguration.h"
#include "game/purchase/StoreManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "platform/log/Log.h"
#include "zintaro/game/panels/BuyResultPanel.h"
#include "zintaro/game/panels/ExplainGiftIconPopup.h"
#include "zintaro/game/panels/GameCompletedPanel.h"
#include "zintaro/game/panels/GetCoinsPopup.h"
#include "zintaro/game/panels/GetLivesPopup.h"
#include "zintaro/game/panels/RateGamePopup.h"
#include "zintaro/game/settings/PanelNames.h"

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
    // Leaving for the title comes last, once each set-up step above has been called.
    goToIntro();
}

std::string AndroidInitializeState::languageOf(std::string configured) {
    // Later underscores stay: "zh_Hans_CN" gives "zh-Hans_CN". A text without one, such as "en" or
    // an empty one, comes back unchanged.
    if (const size_t underscore = configured.find('_'); underscore != std::string::npos) configured[underscore] = '-';
    return configured;
}

void AndroidInitializeState::setLanguage() {
    auto* page = context()->getRealization<core::saldor::ICommunicationManager>();
    auto* localization = context()->getRealization<core::localization::ILocalizationManager>();
    // Both are needed, as the page supplies the language and the localisation service takes it.
    // The early return ends only this step, not the start-up.
    if (!page || !localization) {
        platform::log::warning(LOG, "no page bridge or localisation service: the UI language stays as it is");
        return;
    }
    localization->setCurrentLanguage(languageOf(page->configuration().language()));
}

void AndroidInitializeState::registerPanels() {
    // The base's seven first, then the device's own, in this order.
    InitializeState::registerPanels();
    auto* manager = panelManager();
    // The base's registration has already run at this point, so only the device's own panels are
    // skipped.
    if (!manager) return;
    using core::panels::panelManager::PanelKind;
    using zintaro::game::settings::PanelNames;
    namespace panels = zintaro::game::panels;
    // A name is tied to a panel class here, not to a panel object; code that opens or closes one
    // of these panels has to use the same PanelNames constant.
    manager->registerPanel(PanelNames::GAME_COMPLETED_PANEL, PanelKind::of<panels::GameCompletedPanel>());
    manager->registerPanel(PanelNames::BUY_RESULT_POPUP, PanelKind::of<panels::BuyResultPanel>());
    manager->registerPanel(PanelNames::GET_COINS_POPUP, PanelKind::of<panels::GetCoinsPopup>());
    manager->registerPanel(PanelNames::GET_LIVES_POPUP, PanelKind::of<panels::GetLivesPopup>());
    manager->registerPanel(PanelNames::RATE_GAME_POPUP, PanelKind::of<panels::RateGamePopup>());
    manager->registerPanel(PanelNames::EXPLAIN_GIFT_ICON_POPUP, PanelKind::of<panels::ExplainGiftIconPopup>());
}

// The store manager is a single shared instance, so it outlasts this state; it gets the
// application context to work with.
void AndroidInitializeState::initializeStore() { purchase::StoreManager::instance().initialize(*context()); }

}  // namespace game::fsm

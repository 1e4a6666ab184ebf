/*
 * Sets up the application before any game object exists: the constructor adds the modules, fills
 * the parameters they are configured with and lists the files to be read through the file cache.
 * createGame later builds the game object from the parameters it is handed, through makeGame in
 * the header. The direct level and its seed are plain stored values that makeGame reads, so they
 * have to be set before createGame is called.
 */
#include "zintaro/app/BaseApplicationConfigurator.h"

#include "core/animation/AnimationModule.h"
#include "core/assets/AssetsModule.h"
#include "core/eventbus/EventBusModule.h"
#include "core/fsm/FSMModule.h"
#include "core/localization/LocalizationModule.h"
#include "core/panels/PanelManagerModule.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "core/sounds/SoundModule.h"
#include "core/storage/StorageModule.h"
#include "core/ui/GuiModule.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "zintaro/game/Game.h"
#include "zintaro/game/fsm/AppFsmConfiguration.h"

namespace zintaro::app {

BaseApplicationConfigurator::BaseApplicationConfigurator(Actions actions, std::filesystem::path dataDir)
    : ApplicationConfigurator(std::move(actions)), _dataDir(std::move(dataDir)) {
    addModule(std::make_shared<core::assets::AssetsModule>());
    addModule(std::make_shared<core::eventbus::EventBusModule>());
    addModule(std::make_shared<core::poolmanager::PoolManagerModule>());
    addModule(std::make_shared<core::fsm::FSMModule>());
    addModule(std::make_shared<core::sounds::SoundModule>());
    addModule(std::make_shared<core::animation::AnimationModule>());
    addModule(std::make_shared<core::ui::GuiModule>());
    addModule(std::make_shared<core::panels::PanelManagerModule>());
    addModule(std::make_shared<core::localization::LocalizationModule>());
    // Takes the member, not the constructor's argument: `dataDir` was moved from in the
    // initialiser list and no longer holds the path.
    addModule(std::make_shared<core::storage::StorageModule>(_dataDir));

    _params.set(core::eventbus::EventBusModule::PARAM_USE_POOLMANAGER, true);
    _params.set(core::localization::LocalizationModule::PARAM_BASE_LOCATION, "assets/");
    _params.set(core::localization::LocalizationModule::PARAM_DEFAULT_LOCALE, DEFAULT_LOCALE);
    _params.set(core::localization::LocalizationModule::PARAM_SUPPORTED_LOCALES, SUPPORTED_LOCALES);
    _params.set(core::storage::StorageModule::PARAM_LOCALSTORE_NAME, LOCAL_STORE_NAME);
    _params.set(core::storage::StorageModule::PARAM_PATH, "/");

    // What the game reads from the file cache: the sound list (the sound
    // action), the level file and the fonts (the game's first state), the
    // powerup meters' images. Screens add their layouts, effects their
    // particle files.
    _cachedFileReads = {"assets/config/sounds.xml", "assets/config/levels.xml"};
    // `{r}` goes into the list as literal text, so the first font is listed as
    // "assets/config/fonts/{r}x/berlin-sans-demi.xml".
    for (const char* font : {"berlin-sans-demi", "berlin-sans-demi-yellow", "berlin-sans-demi-white",
                             "berlin-sans-demi-small", "level-numbers-white", "level-numbers-yellow"})
        _cachedFileReads.push_back(std::string("assets/config/fonts/{r}x/") + font + ".xml");
    for (const char* image : {"powerup-bar-green", "powerup-bar-yellow", "powerup-bar-blue", "powerup-bar-red",
                              "powerup-bar-purple", "powerup-bar-mask", "powerup-sparkle-guide"})
        _cachedFileReads.push_back(std::string("assets/textures/{r}x/powerups/") + image + ".png");
    for (std::string_view layout : core::ui::guiSystem::GuiLayout::PACKAGE_LAYOUTS)
        _cachedFileReads.push_back(std::string(core::ui::guiSystem::GuiLayout::GUI_PATH) + std::string(layout));
}

// makeGame stores the state-machine configuration in `gameParams` before constructing the game,
// because Game's constructor looks for it there. Without an application context no configuration
// is stored, and Game::start then logs an error and starts nothing. The returned game is already
// initialised but not started.
std::unique_ptr<core::game::IGame> BaseApplicationConfigurator::createGame(platform::data::Dict& gameParams) {
    return makeGame<game::fsm::AppFsmConfiguration, game::Game>(gameParams);
}

// makeGame passes these on only for a level of 0 or more, so with -1 the seed has no effect.
void BaseApplicationConfigurator::setDirectLevel(int level, std::optional<uint64_t> seed) {
    _directLevel = level;
    _directSeed = seed;
}

}  // namespace zintaro::app

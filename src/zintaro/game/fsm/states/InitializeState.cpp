/*
 * Prepares what the later states rely on, then leaves for the title. The entry sets up game data,
 * fonts, panels, the level catalogue and a text substitution in that order. Fonts and levels are
 * read from the file cache, so their files must be loaded before the machine starts. A missing
 * file is logged and an absent service is logged or skipped, and the move to the title still
 * follows.
 */
#include "zintaro/game/fsm/states/InitializeState.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/fsm/IFSM.h"
#include "core/localization/ILocalizationManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/storage/IStorageManager.h"
#include "core/ui/components/textfield/QovBitmapFont.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "zintaro/game/fsm/states/IntroState.h"
#include "zintaro/game/panels/DefaultMessagePanel.h"
#include "zintaro/game/panels/GameendPanel.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/panels/GoalBannerPanel.h"
#include "zintaro/game/panels/IntroPanel.h"
#include "zintaro/game/panels/LevelsPanel.h"
#include "zintaro/game/panels/PausePanel.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"

namespace zintaro::game::fsm::states {

namespace {
constexpr const char* LOG = "app";
using settings::AssetsList;
using settings::PanelNames;
using PanelKind = core::panels::panelManager::PanelKind;
}  // namespace

void InitializeState::enter() {
    AppState::enter();
    // Comes first because initializeLevelSystem() later takes the level system from the same
    // DataAccessor.
    initializeGameData();
    registerFonts();
    // Has to precede goToIntro(), since the title state opens its panel by name during its own
    // entry.
    registerPanels();
    initializeLevelSystem();
    // The text to replace is two characters, a backslash and an n, as a text file spells a line
    // break; the replacement is one real newline.
    if (auto* localization = context()->getRealization<core::localization::ILocalizationManager>())
        localization->defineSubstitution("\\n", "\n");
    // Must stay the last step: anything placed after it would run once this state has already been
    // left.
    goToIntro();
}

void InitializeState::initializeGameData() { settings::DataAccessor::instance().initialize(*context()); }

void InitializeState::registerFonts() {
    for (const std::string& fault : registerFonts(*context())) platform::log::error(LOG, fault);
}

std::vector<std::string> InitializeState::registerFonts(core::app::IApplicationContext& context) {
    auto* files = context.getRealization<core::assets::fileManager::IFileManager>();
    auto* textures = context.getRealization<core::assets::textureManager::ITextureManager>();
    // Without both managers and the atlas no font can be built, so one fault stands for all six.
    if (!files || !textures) return {"no file or texture manager: the bitmap fonts are not registered"};
    const std::string atlasPath = AssetsList::getTexturePath(AssetsList::ATLAS_FONTS_GRAPHIC);
    auto atlas = textures->getTextureAtlas(atlasPath);
    if (!atlas) return {"the font atlas " + atlasPath + " is not loaded: the bitmap fonts are not registered"};
    std::vector<std::string> faults;
    // A bad file costs only its own font: if the second of the six is missing from the cache, the
    // loop still goes on to the other four after it and returns one fault for the second.
    for (const char* file : FONT_FILES) {
        const std::string path = AssetsList::getFontConfigPath(file);
        auto content = files->getFile(path);
        if (!content) {
            faults.push_back(path + " is not in the file cache: its font is not registered");
            continue;
        }
        std::string error;
        // All fonts share the one atlas. A null result means the description could not be used,
        // and the reason is then in error.
        auto font = core::ui::components::textfield::QovBitmapFont::fromXml(atlas, content->content(), path, &error);
        if (!font) {
            faults.push_back(error + ": its font is not registered");
            continue;
        }
        // Ownership moves into a shared pointer, so font is empty after this statement.
        core::ui::components::textfield::QovTextField::registerBitmapFont(
            std::shared_ptr<core::ui::components::textfield::QovBitmapFont>(std::move(font)));
    }
    return faults;
}

// Ties each name to a panel type. The states open and close panels by name alone, so a new panel
// needs its entry here before a state can open it. Without a panel manager the step is skipped.
void InitializeState::registerPanels() {
    auto* manager = panelManager();
    if (!manager) return;
    // The panels built so far, in the table's order.
    manager->registerPanel(PanelNames::INTRO_PANEL, PanelKind::of<game::panels::IntroPanel>());
    manager->registerPanel(PanelNames::LEVELS_PANEL, PanelKind::of<game::panels::LevelsPanel>());
    manager->registerPanel(PanelNames::GAME_PANEL, PanelKind::of<game::panels::GamePanel>());
    manager->registerPanel(PanelNames::GAMEEND_PANEL, PanelKind::of<game::panels::GameendPanel>());
    manager->registerPanel(PanelNames::GOAL_PANEL, PanelKind::of<game::panels::GoalBannerPanel>());
    manager->registerPanel(PanelNames::PAUSE_PANEL, PanelKind::of<game::panels::PausePanel>());
    manager->registerPanel(PanelNames::DEFAULT_MESSAGE, PanelKind::of<game::panels::DefaultMessagePanel>());
}

void InitializeState::initializeLevelSystem() {
    auto& data = settings::DataAccessor::instance();
    auto* levels = data.levelSystem();
    if (!levels) return;
    // Attached before the catalogue is read, so the level system already has it while
    // initializeFromXml() runs. The pointer is null if the context offers no such service.
    levels->setStorageManager(context()->getRealization<core::storage::IStorageManager>());
    auto* files = context()->getRealization<core::assets::fileManager::IFileManager>();
    // An absent file manager and an uncached file both give null here and end in the same error
    // line.
    auto file = files ? files->getFile(LEVELS_FILE) : nullptr;
    if (!file) {
        platform::log::error(LOG, std::string(LEVELS_FILE) + " is not in the file cache: there are no levels to play");
        return;
    }
    // The result is the error text, and an empty string means success.
    const std::string error = levels->initializeFromXml(file->content(), LEVELS_FILE);
    if (!error.empty()) platform::log::error(LOG, error);
}

void InitializeState::goToIntro() {
    // Calls the machine directly instead of using requestState(), so this move does not depend on
    // a listener on the bus.
    if (fsm()) fsm()->goToState(IntroState::Name);
}

}  // namespace zintaro::game::fsm::states

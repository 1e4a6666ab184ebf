/*
 * Runs one level on top of a wrapped game object, which still gets every lifecycle call. start
 * leads to prepare, which loads what is missing and adds the listeners, and then to openLevel,
 * which builds the controller held in `_gameplay`. That pointer is the state the handlers share:
 * while it is set, ticks and frames reach the level, Back is caught and requests to open a level
 * are ignored; once leaveLevel has emptied it, a bus event can open the next one.
 */
#include "zintaro/app/DirectLevelGame.h"

#include "core/app/IApplicationContext.h"
#include "core/app/IScreenResolutionResolver.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/game/BaseGame.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/storage/IStorageManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/display/NativeStage.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/KeyboardEvent.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/app/StorageManager.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/panels/DefaultMessagePanel.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/panels/GoalBannerPanel.h"
#include "zintaro/game/panels/PausePanel.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::app {

using core::panels::panelManager::PanelKind;
using game::settings::DataAccessor;
using game::settings::PanelNames;
using gameplay::board::events::GameEvent;

namespace {
constexpr std::string_view LOG = "level";
// Each name serves twice: with ".xml" added it is the font's configuration file, and unchanged it
// is the name the font is registered under. prepare looks up the first entry to tell whether
// registration is needed.
constexpr const char* FONT_FACES[] = {"berlin-sans-demi",        "berlin-sans-demi-small", "berlin-sans-demi-white",
                                      "berlin-sans-demi-yellow", "level-numbers-white",    "level-numbers-yellow"};
// The panels the level's game state closes when it is left.
constexpr const char* LEVEL_PANELS[] = {PanelNames::LEVELS_PANEL,    PanelNames::GET_COINS_POPUP,
                                        PanelNames::GET_LIVES_POPUP, PanelNames::GAME_COMPLETED_PANEL,
                                        PanelNames::GAMEEND_PANEL,   PanelNames::GOAL_PANEL,
                                        PanelNames::EXPLAIN_GIFT_ICON_POPUP, PanelNames::BUY_RESULT_POPUP,
                                        PanelNames::DEFAULT_MESSAGE};
}  // namespace

DirectLevelGame::DirectLevelGame(std::unique_ptr<core::game::IGame> inner, const platform::data::Dict& gameParams,
                                 int level, std::optional<uint64_t> seed)
    : _inner(std::move(inner)), _level(level), _seed(seed) {
    // The context is borrowed, not owned. When the parameters lack it the pointer stays null, and
    // prepare reports that and refuses to open a level.
    if (const platform::data::Value* ctx = gameParams.find(core::game::BaseGame::GAME_PARAM_APP_CONTEXT))
        _context = ctx->as<core::app::IApplicationContext>();
}

// Defined here because the header only declares StorageManager, and unique_ptr needs the complete
// type to delete it.
DirectLevelGame::~DirectLevelGame() { destroy(); }

void DirectLevelGame::initialize() {
    if (_inner) _inner->initialize();
}

void DirectLevelGame::pause() {
    if (_inner) _inner->pause();
}
void DirectLevelGame::resume() {
    if (_inner) _inner->resume();
}
bool DirectLevelGame::isPaused() const { return _inner && _inner->isPaused(); }

// Stops at the first failure, so faces handled before it stay registered. The atlas and the font
// files must be loaded beforehand, since nothing here starts a load.
bool DirectLevelGame::registerFonts(core::app::IApplicationContext& context, std::string& error) {
    using core::ui::components::textfield::QovBitmapFont;
    using core::ui::components::textfield::QovTextField;
    auto* files = context.getRealization<core::assets::fileManager::IFileManager>();
    auto* textures = context.getRealization<core::assets::textureManager::ITextureManager>();
    if (!files || !textures) {
        error = "no file manager or texture manager to register the fonts with";
        return false;
    }
    // All faces take their glyphs from this one atlas, so it is fetched once and its absence fails
    // the whole registration.
    auto atlas = textures->getTextureAtlas(game::settings::AssetsList::getTexturePath(game::settings::AssetsList::ATLAS_GAME_GRAPHIC));
    if (!atlas) {
        error = game::settings::AssetsList::getTexturePath(game::settings::AssetsList::ATLAS_GAME_GRAPHIC) +
                " is not loaded: the fonts have no glyphs";
        return false;
    }
    for (const char* face : FONT_FACES) {
        const std::string path = game::settings::AssetsList::getFontConfigPath(std::string(face) + ".xml");
        auto file = files->getFile(path);
        if (!file) {
            error = path + " is not in the file cache";
            return false;
        }
        // fromXml gets `error` to fill in, so the failure branch below adds no text of its own.
        auto font = QovBitmapFont::fromXml(atlas, file->content(), path, &error);
        if (!font) return false;
        QovTextField::registerBitmapFont(std::shared_ptr<QovBitmapFont>(std::move(font)), std::string(face));
    }
    return true;
}

// Without a panel manager this returns quietly, and prepare carries on as if the panels were
// registered.
void DirectLevelGame::registerLevelPanels(core::app::IApplicationContext& context) {
    auto* panels = context.getRealization<core::panels::panelManager::IPanelManager>();
    if (!panels) return;
    panels->registerPanel(PanelNames::GAME_PANEL, PanelKind::of<game::panels::GamePanel>());
    panels->registerPanel(PanelNames::PAUSE_PANEL, PanelKind::of<game::panels::PausePanel>());
    panels->registerPanel(PanelNames::DEFAULT_MESSAGE, PanelKind::of<game::panels::DefaultMessagePanel>());
    panels->registerPanel(PanelNames::GOAL_PANEL, PanelKind::of<game::panels::GoalBannerPanel>());
}

// Steps that can fail come first and the listeners last, so a false return leaves no listener
// behind. `_prepared` is set only at the end: after a failure a later start tries again, and after
// a success it returns at once without adding the listeners twice.
bool DirectLevelGame::prepare() {
    if (_prepared) return true;
    if (!_context) {
        platform::log::error(LOG, "no application context: no level can be opened");
        return false;
    }
    auto& data = DataAccessor::instance();
    // A level system that already exists means the global data was loaded earlier, and loading it
    // again here is skipped.
    if (!data.levelSystem()) {
        data.initialize(*_context);
        _saveTrigger = std::make_unique<StorageManager>(*_context);
    }
    auto* levels = data.levelSystem();
    // The level file is parsed only while the catalogue is empty. initializeFromXml answers with a
    // fault text, where an empty one means success.
    if (levels->levels().empty()) {
        levels->setStorageManager(_context->getRealization<core::storage::IStorageManager>());
        auto* files = _context->getRealization<core::assets::fileManager::IFileManager>();
        auto file = files ? files->getFile(LEVEL_FILE) : nullptr;
        if (!file) {
            platform::log::error(LOG, std::string(LEVEL_FILE) + " is not in the file cache: no level can be opened");
            return false;
        }
        const std::string fault = levels->initializeFromXml(file->content(), LEVEL_FILE);
        if (!fault.empty()) return false;  // logged, naming the file
    }
    std::string error;
    if (!core::ui::components::textfield::QovTextField::getBitmapFont(FONT_FACES[0]) && !registerFonts(*_context, error)) {
        platform::log::error(LOG, "the bitmap fonts cannot be registered: " + error);
        return false;
    }
    registerLevelPanels(*_context);
    if (auto* bus = _context->getRealization<core::eventbus::IQovEventBus>()) {
        // Remembers that the bus listeners were added, so that destroy removes them once and only
        // if they exist.
        _listening = true;
        bus->addEventClassListener<game::fsm::AppFsmChangeStateEvent>(this, &DirectLevelGame::onAppStateRequest);
        bus->addSceneEventListener(GameEvent::LEVEL_SELECTED, this, &DirectLevelGame::onLevelSelected);
    }
    // The pointer stays null when there is no resolver or its stage is not a NativeStage; then no
    // key listener is added and Back is not handled here.
    if (auto* resolver = _context->getRealization<core::app::IScreenResolutionResolver>())
        _nativeStage = resolver->getStage().as<platform::display::NativeStage>();
    if (_nativeStage)
        _nativeStage->addEventListener(platform::scene::KeyboardEvent::KEY_DOWN, this, &DirectLevelGame::onKeyDown);
    _prepared = true;
    return true;
}

// The wrapped game starts first, so prepare finds whatever global data that start has loaded. If
// prepare fails, no level opens but the wrapped game keeps running.
void DirectLevelGame::start() {
    if (_inner) _inner->start();
    if (!prepare()) return;
    openLevel(_level, _seed);
}

// Needs a successful prepare, as the level system and the context are used unchecked.
void DirectLevelGame::openLevel(int index, std::optional<uint64_t> seed) {
    auto& data = DataAccessor::instance();
    const auto& levels = data.levelSystem()->levels();
    // Valid indexes run from 0 to size - 1: with 20 levels, 19 opens and 20 is refused. The
    // negative test comes before the cast to an unsigned type. A refusal only logs and changes
    // nothing.
    if (index < 0 || size_t(index) >= levels.size()) {
        platform::log::error(LOG, std::string(LEVEL_FILE) + ": level " + std::to_string(index) +
                                      " does not exist (the file holds " + std::to_string(levels.size()) + " levels)");
        return;
    }
    data.setCurrentLevel(index);
    data.scoreAggregator().reset();
    platform::log::info(LOG, "level " + std::to_string(index) + " opens" +
                                 (seed ? " with the rules seeded " + std::to_string(*seed) : std::string()));
    _gameplay = std::make_shared<gameplay::core::GameplayController>(*_context);
    _gameplay->initialize();
    // Seeding waits until the controller is constructed and initialised, so random draws made
    // during that set-up cannot shift the sequence the level starts from. Without a seed the
    // stream simply runs on.
    if (seed) utils::GameRandom::seedDefaults(*seed);
    // The raw pointer hands over no ownership: the level catalogue keeps the parameters.
    _gameplay->startLevel(levels[size_t(index)].params.get());
}

// Takes the controller by value and so becomes an owner of it. With a null controller only the
// panels are closed.
void DirectLevelGame::exitLevel(std::shared_ptr<gameplay::core::GameplayController> gameplay,
                                core::app::IApplicationContext& context) {
    if (gameplay) {
        gameplay->dispose();
        gameplay::core::GameplayController::release(std::move(gameplay));
    }
    if (auto* panels = context.getRealization<core::panels::panelManager::IPanelManager>())
        for (const char* name : LEVEL_PANELS) panels->closeByName(name);
}

void DirectLevelGame::leaveLevel() {
    if (!_gameplay) return;
    // The move empties `_gameplay` before dispose runs, so a second request raised during the
    // disposal finds no level and returns. From here on ticks and frames skip the level and Back
    // is left to the system.
    exitLevel(std::move(_gameplay), *_context);
    platform::log::info(LOG, "the level was left; this build has no level select to show");
}

void DirectLevelGame::onAppStateRequest(game::fsm::AppFsmChangeStateEvent& event) {
    if (event.type() == game::fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE) leaveLevel();
}

void DirectLevelGame::onLevelSelected(platform::events::Event& event) {
    // Of several selections in the same loop turn the first one wins, because `_pendingLevel`
    // stays set until its task has run.
    if (_gameplay || _pendingLevel) return;
    // As level select would, the level opens on a later turn, not inside the
    // handlers of the level that was just left.
    const int level = int(event.data()["level"].asInt(-1));
    _pendingLevel = true;
    // The task holds a weak pointer, which expires together with this object, and a copy of the
    // level number, so it does not depend on the event still existing.
    std::weak_ptr<bool> alive = _alive;
    platform::runtime::LoopQueue::main().post([this, alive, level] {
        if (!alive.lock()) return;
        _pendingLevel = false;
        // Tests `_gameplay` again, as a level may have opened between the post and this turn. No
        // seed is passed: the one from the constructor applies to the level start opens, not to
        // later ones.
        if (!_gameplay) openLevel(level, std::nullopt);
    });
}

void DirectLevelGame::onKeyDown(platform::events::Event& event) {
    auto* key = dynamic_cast<platform::scene::KeyboardEvent*>(&event);
    // With a level on screen, Back is the game's (the UI event); without one it is the system's.
    if (!key || key->keyCode() != platform::runtime::KEY_BACK || !_gameplay) return;
    // Marked as handled before the dispatch, so the system's own Back action is held off even when
    // there is no bus to send the UI event on.
    key->preventDefault();
    if (auto* bus = _context->getRealization<core::eventbus::IQovEventBus>())
        bus->dispatchSceneEventWith(game::settings::EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, {},
                                    game::settings::EventBusConstants::TOPIC_UI);
}

void DirectLevelGame::updateLogic(double dt) {
    if (_inner) _inner->updateLogic(dt);
    // The local copy keeps the controller alive for the whole call, even if something in its
    // update leaves the level and empties `_gameplay`. render does the same.
    if (auto gameplay = _gameplay) gameplay->updateLogic(dt);
}

void DirectLevelGame::render(double factor) {
    if (_inner) _inner->render(factor);
    if (auto gameplay = _gameplay) gameplay->render(factor);
}

void DirectLevelGame::destroy() {
    *_alive = false;
    // Here the controller is disposed and this reference dropped at once, without the deferred
    // release that exitLevel uses.
    if (_gameplay) {
        _gameplay->dispose();
        _gameplay.reset();
    }
    if (_listening && _context) {
        _listening = false;
        if (auto* bus = _context->getRealization<core::eventbus::IQovEventBus>()) {
            bus->removeEventClassListener<game::fsm::AppFsmChangeStateEvent>(this, &DirectLevelGame::onAppStateRequest);
            bus->removeSceneEventListener(GameEvent::LEVEL_SELECTED, this, &DirectLevelGame::onLevelSelected);
        }
    }
    // The stage holds a callback into this object, so it has to be removed before the object goes
    // away.
    if (_nativeStage) {
        _nativeStage->removeEventListener(platform::scene::KeyboardEvent::KEY_DOWN, this, &DirectLevelGame::onKeyDown);
        _nativeStage = nullptr;
    }
    // The save trigger goes after the controller, so a save requested while the level is being
    // disposed is still written.
    _saveTrigger.reset();
    if (_inner) {
        _inner->destroy();
        _inner.reset();
    }
}

}  // namespace zintaro::app

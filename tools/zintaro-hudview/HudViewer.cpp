/*
 * Composes a playable level with its HUD in two stages: shared media first, then one level at a
 * time. HudMedia::load fills the file cache, registers the fonts and publishes the string table in
 * the application context, where the level-complete title later looks it up. HudViewer borrows the
 * HudMedia by reference, so it has to be loaded first and outlive the viewer. buildLevel drops the
 * previous HUD, has the board viewer build the level, then attaches new views to the board's
 * content and hands them parts of the board's model. The title comes separately, when an event on
 * the board's bus asks for it.
 */
#include "HudViewer.h"

#include <fstream>
#include <sstream>

#include "core/assets/AssetsModule.h"
#include "core/assets/AtlasSet.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovBitmapFont.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/GridProperties.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/goals/SubGoalsBox.h"
#include "zintaro/gameplay/view/gui/GuiLayer.h"
#include "zintaro/gameplay/view/gui/LevelCompleteTitle.h"
#include "zintaro/gameplay/view/gui/ScoreMeter.h"
#include "zintaro/gameplay/view/powerups/PowerupMetersView.h"

namespace hudview {

using ::core::ui::components::textfield::QovBitmapFont;
using ::core::ui::components::textfield::QovTextField;
using zintaro::game::settings::AssetsList;
namespace view = zintaro::gameplay::view;

namespace {
// Each name serves both as the stem of the font's XML file name and as the key passed to
// unregisterBitmapFont.
constexpr const char* FACES[] = {"berlin-sans-demi",        "berlin-sans-demi-small", "berlin-sans-demi-white",
                                 "berlin-sans-demi-yellow", "level-numbers-white",    "level-numbers-yellow"};
constexpr const char* METER_IMAGES[] = {"powerup-bar-green",  "powerup-bar-yellow", "powerup-bar-blue",
                                        "powerup-bar-red",    "powerup-bar-purple", "powerup-bar-orange",
                                        "powerup-bar-white",  "powerup-bar-mask",   "powerup-sparkle-guide"};

// Binary mode keeps the bytes as stored. An empty file gives empty text and true; a file that
// cannot be opened gives false and leaves `out` as it was.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}
}  // namespace

HudMedia::HudMedia(int set) : _set(set) {}

// Also undoes a load that stopped halfway: _fonts holds just the faces that were registered, and
// _localization is null if the string table was not reached. The manager leaves the context before
// it is destroyed, because the context was given a bare pointer to it.
HudMedia::~HudMedia() {
    for (const auto& face : _fonts) QovTextField::unregisterBitmapFont(face);
    if (_localization) {
        _media.realizations().remove(core::localization::ILocalizationManager::QUALIFIED_NAME);
        _localization->destroy();
    }
}

bool HudMedia::loadFiles(const std::vector<std::string>& paths, std::string& error) {
    auto* files = _media.assets().files();
    auto batch = std::make_shared<core::assets::BatchResourceLoader>(_media.assets().resources());
    for (const auto& path : paths) batch->add(files->createFileFromFileInfo(files->createFileInfo(path)));
    const bool complete = boardview::Media::runBatch(*batch, error);
    // A message from runBatch wins; the general text only fills an `error` that is still empty.
    if (!complete && error.empty()) error = "the HUD's files did not load";
    return complete;
}

// The faces share one texture, the game atlas of this set, fetched once. Their XML files must
// already be in the file cache, so load calls loadFiles for them first.
bool HudMedia::registerFonts(std::string& error) {
    auto* files = _media.assets().files();
    auto atlas = _media.assets().textures()->getTextureAtlas(core::assets::AtlasSet::imagePath("game-atlas", _set));
    for (const char* face : FACES) {
        const std::string path = AssetsList::getFontConfigPath(std::string(face) + ".xml");
        auto file = files->getFile(path);
        if (!file || !file->isLoaded()) {
            error = path + ": not loaded";
            return false;
        }
        auto font = QovBitmapFont::fromXml(atlas, file->content(), path, &error);
        if (!font) return false;
        QovTextField::registerBitmapFont(std::shared_ptr<QovBitmapFont>(std::move(font)));
        // Noted only after registration, so a failure at the third face leaves exactly two names
        // for the destructor to unregister.
        _fonts.emplace_back(face);
    }
    return true;
}

bool HudMedia::load(const std::string& packageDir, std::string& error) {
    if (!_media.load(packageDir, error, _set)) return false;
    // A meter image that does not load leaves its meter without a fill (the meter says so).
    for (const char* image : METER_IMAGES) {
        // Each image gets its own batch and its own error string, so a failure neither stops the
        // images after it nor reaches the caller's `error`.
        std::string ignored;
        loadFiles({AssetsList::getTexturePath(std::string("powerups/") + image + ".png")}, ignored);
    }
    std::vector<std::string> fonts;
    for (const char* face : FACES) fonts.push_back(AssetsList::getFontConfigPath(std::string(face) + ".xml"));
    if (!loadFiles(fonts, error) || !registerFonts(error)) return false;

    const std::string table = packageDir + "/assets/data/locale/" + LOCALE + "/strings.xml";
    std::string text;
    pugi::xml_document doc;
    // The parse result of load_string tests false for malformed and for empty text, so an empty
    // table is reported like a broken one.
    if (!readText(table, text) || !doc.load_string(text.c_str())) {
        error = table + ": cannot be read as XML";
        return false;
    }
    _localization = std::make_unique<core::localization::LocalizationManager>(nullptr, nullptr, "assets", LOCALE, LOCALE);
    // The strings go in before the manager is published in the context, so a view that finds it
    // there finds its texts too. HudMedia keeps the ownership.
    _localization->addXMLLanguageData(doc.document_element(), LOCALE);
    _localization->setInitialized(true);
    _media.realizations().addRealization<core::localization::ILocalizationManager>(_localization.get());
    return true;
}

HudViewer::HudViewer(HudMedia& media, int width, int height, core::sounds::ISoundManager* sounds,
                     platform::native::IVibration* vibration)
    : _media(media) {
    using zintaro::gameplay::board::utils::GameProperties;
    // These are static values shared by the process. The stage size is set before the scale
    // factors are updated, and both before the board viewer is built.
    GameProperties::StageDimensions = {double(width), double(height)};
    GameProperties::updateScaleFactors();
    _board = std::make_unique<boardview::BoardViewer>(media.media(), width, height, sounds, vibration);
    _board->bus().addSceneEventListener(zintaro::gameplay::board::events::GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED,
                                        this, &HudViewer::onCompletedAnimationStarted);
    _listening = true;
}

// The listener goes first, so no event can create a title during destruction. The views follow
// while the board still exists, since its content holds them and the title was given its bus; the
// board goes last.
HudViewer::~HudViewer() {
    if (_listening)
        _board->bus().removeSceneEventListener(
            zintaro::gameplay::board::events::GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED, this,
            &HudViewer::onCompletedAnimationStarted);
    teardown();
    _board.reset();
}

// Null checks let this run before the first level, after a failed build or twice in a row. The
// pointers are reset at the end, so the viewer's references last through the removal calls.
void HudViewer::teardown() {
    if (_goals) _goals->removeFromParent(true);
    if (_gui) {
        _gui->removeFromParent();
        _gui->destroy();
        _gui->dispose();
    }
    if (_meters) _meters->destroy();
    if (_scoreMeter) _scoreMeter->destroy();
    if (_title) _title->removeFromParent(true);
    _goals.reset();
    _gui.reset();
    _meters.reset();
    _scoreMeter.reset();
    _title.reset();
}

// Divides the view's own scale instead of overwriting it: with a resolutionIndex of 2, a scale of
// 1 becomes 0.5. A negative index appends the view above the present content; any other index
// inserts it and moves later children up.
void HudViewer::addReverseScaled(const std::shared_ptr<platform::scene::DisplayObject>& view, int index) {
    view->setScaleX(view->scaleX() / float(AssetsList::resolutionIndex));
    view->setScaleY(view->scaleY() / float(AssetsList::resolutionIndex));
    auto& content = _board->content();
    if (index < 0) content.addChild(view);
    else content.addChildAt(view, index);
}

bool HudViewer::loadLevel(const std::string& path, int index, std::string& error) {
    std::string text;
    if (!readText(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    return buildLevel(text, path, index, error);
}

bool HudViewer::buildLevel(const std::string& text, const std::string& fileName, int index, std::string& error) {
    // The old views were initialized with parts of the old board, so they go before it is rebuilt.
    // If the board refuses the level, the view pointers stay null: meters(), goals(), scoreMeter()
    // and gui() may be used only after a true return.
    teardown();
    if (!_board->buildLevel(text, fileName, index, error)) return false;
    auto* context = &_media.context();
    // Above the board view, in the game panel's order.
    _meters = std::make_shared<view::powerups::PowerupMetersView>(context);
    _goals = std::make_shared<view::goals::SubGoalsBox>();
    _scoreMeter = std::make_shared<view::gui::ScoreMeter>(
        context->getRealization<core::assets::textureManager::ITextureManager>());
    _gui = std::make_shared<view::gui::GuiLayer>(context);
    // Index 0 is left to the board view. Adding in ascending order puts each view directly above
    // the one before it and below whatever already followed the board view. The score meter goes
    // in without the division by resolutionIndex.
    addReverseScaled(_meters, 1);
    addReverseScaled(_goals, 2);
    _board->content().addChildAt(_scoreMeter, 3);
    addReverseScaled(_gui, 4);

    auto& board = _board->board();
    const auto& grid = board.grid().properties();
    _meters->initialize(&board.powerupManager());
    _scoreMeter->initialize();
    // Both positions hang from the grid's bottom edge: with gridBottomY at 600, the score meter
    // sits at y 610 and the goals box at y 696.
    _scoreMeter->setPosition(float(zintaro::gameplay::board::grid::GridProperties::LEFT_GAP + 6),
                             float(grid.gridBottomY() + 10));
    _goals->initialize(board.goal(), context);
    _goals->setPosition(float(grid.gridCenterX()), float(grid.gridBottomY() + 96));
    _gui->initialize(&board.movesCounter());
    _gui->positionPauseButton();
    return true;
}

// An earlier title leaves the scene before its pointer is replaced, so two never show together.
// Without an index the new one lands on top.
void HudViewer::onCompletedAnimationStarted(platform::events::Event&) {
    if (_title) _title->removeFromParent(true);
    auto& context = _media.context();
    _title = std::make_shared<view::gui::LevelCompleteTitle>(context.getRealization<core::localization::ILocalizationManager>(),
                                                             context.getRealization<core::sounds::ISoundManager>(),
                                                             &_board->bus());
    addReverseScaled(_title);
}

}  // namespace hudview

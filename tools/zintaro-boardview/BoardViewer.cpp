/*
 * Runs a level of the real board with its view and effects on a virtual clock, from loading the
 * media to drawing a frame. Media turns the main loop until its batch answers, and owns the
 * context and service table that the viewer adds its bus and sounds to, so it must outlive the
 * viewer. Building a level replaces the previous board, view and effects; after that each frame
 * drives ticks, tweens and rendering, and settle repeats frames until nothing moves. The tween
 * juggler and DataAccessor are shared by the whole process, so viewers alive together affect each
 * other through them.
 */
#include "BoardViewer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/assets/AssetsModule.h"
#include "core/assets/AtlasSet.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/sounds/ISoundManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/states/ITileState.h"
#include "zintaro/gameplay/core/IEffectsManager.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectType.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace boardview {

using platform::data::Value;
using zintaro::game::settings::AssetsList;
using zintaro::game::settings::DataAccessor;
namespace view = zintaro::gameplay::view;

// An unknown name gives an empty Value, not an error. The map's std::less<> lets find take the
// string_view without building a string.
Value Realizations::getRealizationByName(std::string_view name) const {
    auto it = _services.find(name);
    return it == _services.end() ? Value() : it->second;
}

void Realizations::addRealizationByName(std::string_view name, Value object) {
    _services[std::string(name)] = std::move(object);
}

void Realizations::remove(std::string_view name) {
    // Erases through an iterator because std::map takes a string_view key in erase only from C++23
    // on. An absent name changes nothing.
    if (auto it = _services.find(name); it != _services.end()) _services.erase(it);
}

// Only wires the parts together; the context is initialized in load, which must run before
// textures are asked for.
Media::Media() : _assets(std::make_shared<core::assets::AssetsModule>()) {
    _context.setRealizationProvider(&_realizations);
    _context.addModule(_assets);
}

Media::~Media() {
    // Whatever the particle systems still hold goes before the atlases do.
    platform::tween::Juggler::main().purge();
    _assets->destroy();
}

bool Media::load(const std::string& packageDir, std::string& error, int set) {
    // The package root and the resolution index are static, so loading another set changes them
    // for the whole process.
    core::assets::fileManager::UrlLoading::setPackageRoot(packageDir);
    AssetsList::resolutionIndex = set;
    _context.initialize(_params);
    auto& textures = *_assets->textures();
    textures.pauseCreateTextures(false);
    auto batch = core::assets::AtlasSet::batch(textures, _assets->resources(), set);
    auto* files = _assets->files();
    // The particle files join the atlas batch, so one "complete" event answers for both.
    for (const auto& [key, name] : view::effects::particles::ParticleEffectType::FILES)
        batch->add(files->createFileFromFileInfo(files->createFileInfo(AssetsList::PARTICLES_PATH + std::string(name))));
    const bool complete = runBatch(*batch, error);
    // runBatch can give up without an "error" event, which leaves the text empty; the caller still
    // gets a message then.
    if (!complete && error.empty()) error = "the package's media did not load from " + packageDir;
    return complete;
}

// The listeners write to these locals by reference, so the batch is destroyed before the function
// returns and the caller cannot load it again. The flags may already be set when load returns, in
// which case the loop does not turn at all.
bool Media::runBatch(core::assets::BatchResourceLoader& batch, std::string& error) {
    bool complete = false, failed = false;
    batch.addEventListener("complete", [&](platform::events::Event&) { complete = true; });
    batch.addEventListener("error", [&](platform::events::Event& e) {
        failed = true;
        error = e.data()["text"].str();
    });
    batch.load();
    auto& loop = platform::runtime::LoopQueue::main();
    while (!complete && !failed) {
        loop.runTurn();
        // With tasks waiting, the next turn follows at once. With only a timer ahead it sleeps 1
        // ms instead of spinning, and with neither left no answer can come, so it stops and
        // returns false unless this turn completed the batch.
        if (!loop.pendingTasks()) {
            if (loop.nextTimerDueMs() < 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    batch.destroy();
    return complete;
}

std::shared_ptr<platform::texture::Texture> Media::region(const std::string& name) const {
    return _assets->textures()->getTextureInAtlas(name);
}

BoardViewer::BoardViewer(Media& media, int width, int height, core::sounds::ISoundManager* sounds,
                         platform::native::IVibration* vibration, bool backdrop)
    : _media(media), _sounds(sounds), _vibration(vibration), _stage(float(width), float(height), 0x203020) {
    _registry.initilize(&_bus);
    _stage.setViewPort(width, height);
    auto& provider = _media.realizations();
    // Registered by interface, so that code given the media's context finds this viewer's bus and
    // sounds. The destructor removes them by the same names, so one Media should serve one viewer
    // at a time.
    provider.addRealization<core::eventbus::IQovEventBus>(&_bus);
    if (_sounds) provider.addRealization<core::sounds::ISoundManager>(_sounds);

    const float w = float(width), h = float(height);
    if (backdrop) {
        if (auto t = _media.region("background")) {
            _backdrop = std::make_shared<platform::scene::Image>(t);
            // The larger ratio makes the image cover the window; it is centred across and aligned
            // to the bottom, so extra height is cut at the top. A 400 x 800 image in a 480 x 740
            // window gets scale 1.2, becomes 480 x 960 and sits at y = -220.
            const float s = std::max(w / t->frameWidth(), h / t->frameHeight());
            _backdrop->setScale(s);
            _backdrop->setPosition((w - t->frameWidth() * s) / 2, h - t->frameHeight() * s);
            _backdrop->setTouchable(false);
            _stage.addChild(_backdrop);
        }
    }
    _content = std::make_shared<platform::scene::Sprite>();
    // The smaller ratio keeps the whole design area visible. A 960 x 1110 window gives min(2, 1.5)
    // = 1.5, so the content is 720 wide and starts at x = 120, y = 0.
    const float fit = std::min(w / 480.0f, h / 740.0f);
    _content->setScale(fit);
    _content->setPosition((w - 480 * fit) / 2, (h - 740 * fit) / 2);
    _stage.addChild(_content);
}

BoardViewer::~BoardViewer() {
    // The level goes first, while the bus, the services and the registry it works with still
    // exist.
    teardown();
    auto& provider = _media.realizations();
    provider.remove(core::eventbus::IQovEventBus::QUALIFIED_NAME);
    if (_sounds) provider.remove(core::sounds::ISoundManager::QUALIFIED_NAME);
    _registry.dispose();
}

// Works with nothing built as well. The view and the effects go before the board, since both were
// given a pointer to it.
void BoardViewer::teardown() {
    if (_boardView) {
        _boardView->removeFromParent();
        _boardView->dispose();
        _boardView.reset();
    }
    if (_tilesOverFue) _tilesOverFue->removeFromParent(true);
    if (_uiOverFue) _uiOverFue->removeFromParent(true);
    if (_effects) {
        _effects->removeFromParent();
        _effects->dispose();
        // Clears the global entry only if it still names this manager; one that another viewer has
        // set since then stays.
        if (view::effects::EffectsManager::current() == _effects.get())
            DataAccessor::instance().setEffectsManager({});
        _effects.reset();
    }
    if (_board) {
        // Out of the registry before it is disposed, so that no later tick or render reaches a
        // dead board.
        _registry.removeObject(_board.get());
        _board->dispose();
        _board.reset();
    }
}

bool BoardViewer::loadLevel(const std::string& path, int index, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return buildLevel(text.str(), path, index, error);
}

// The old level is torn down before the new text is read, so after a false return there is no
// board: tap and hover return false, and board(), boardView() and effects() must not be called.
bool BoardViewer::buildLevel(const std::string& text, const std::string& fileName, int index, std::string& error) {
    teardown();
    auto& data = DataAccessor::instance();
    if (!data.levelSystem()) data.initialize(DataAccessor::Services{});
    // The loader returns its error text; an empty string means success.
    error = data.levelSystem()->initializeFromXml(text, fileName);
    if (!error.empty()) return false;
    const int count = int(data.levelSystem()->levels().size());
    // A file with 3 levels accepts 0 to 2.
    if (index < 0 || index >= count) {
        error = fileName + ": level " + std::to_string(index) + " does not exist (the file holds " +
                std::to_string(count) + " levels)";
        return false;
    }
    // Must come before createLevel, which is given the level that getCurrentLevel returns.
    data.setCurrentLevel(index);
    data.scoreAggregator().reset();

    _board = std::make_unique<zintaro::gameplay::board::Board>(&_fsm, &_bus, _sounds);
    _registry.addObject(_board.get());
    auto& context = _media.context();
    _boardView = std::make_shared<view::board::BoardView>(&context);
    // The order of the addChild calls is the drawing order: board view, then the two layers for
    // the tutorial overlay, then the effects on top.
    _content->addChild(_boardView);
    _uiOverFue = std::make_shared<platform::scene::Sprite>();
    _content->addChild(_uiOverFue);
    _tilesOverFue = std::make_shared<platform::scene::Sprite>();
    _tilesOverFue->setPosition(view::board::BoardView::LAYERS_X, view::board::BoardView::LAYERS_Y);
    _content->addChild(_tilesOverFue);
    _effects = std::make_shared<view::effects::EffectsManager>(&context, _board.get(), _vibration);
    _content->addChild(_effects);
    // Published before the view is initialized and the level created, so that both can already
    // find the effects. The view is likewise attached to the board before createLevel fills it.
    data.setEffectsManager(Value::ref<zintaro::gameplay::core::IEffectsManager>(_effects.get()));
    _boardView->initialize(this, _board.get());
    _board->createLevel(data.levelSystem()->getCurrentLevel());
    _boardView->levelStarted();
    return true;
}

void BoardViewer::tick() {
    ++_ticks;
    _registry.updateLogic(TICK_MS);
}

void BoardViewer::frame() {
    // Frames are shorter than ticks, so many frames have no tick. Frame 1 reaches 16.67 ms and
    // runs none; frame 2 reaches 33.33, runs the tick due at 33 and sets the next to 66.
    _now += FRAME_MS;
    int steps = 0;
    while (_now >= _nextTick && steps < 8) {
        tick();
        _nextTick += TICK_MS;
        ++steps;
    }
    if (_now >= _nextTick) _nextTick = _now + TICK_MS;  // a backlog beyond the steps is dropped
    // How far the clock is from the last tick to the next, for drawing between two logic states.
    // At 50 ms with the next tick at 66 it is (50 + 33 - 66) / 33, about 0.52.
    const double factor = (_now + TICK_MS - _nextTick) / TICK_MS;
    // The juggler counts in seconds. It advances after the ticks, so a tween started in a tick
    // already moves in this frame.
    platform::tween::Juggler::main().advanceTime(FRAME_MS / 1000);
    _registry.render(factor);
    if (_effects) _effects->renderView(factor);
}

bool BoardViewer::atRest() const {
    // The board tells whether its move is over on its next tick.
    if (!_board || _ticks <= _tapTick || !_board->isMoveOver()) return false;
    // Tiles go on bouncing into place after the board counts the move as over.
    for (const auto& t : _board->grid().tiles()) {
        // A tile without a state machine, or in a state that is not an ITileState, counts as
        // resting.
        auto* state = t->fsm() ? dynamic_cast<zintaro::gameplay::board::tiles::states::ITileState*>(t->fsm()->getCurrentState()) : nullptr;
        if (state && state->isActive()) return false;
    }
    if (_effects) {
        if (!_effects->effects().empty()) return false;
        // Looping animations and those that stay after their end are not waited for, as they would
        // keep the board from ever resting. The same goes for particle systems with a negative
        // duration below.
        for (const auto& a : _effects->animations())
            if (!a->loop() && a->deleteOnComplete()) return false;
        for (const auto& s : _effects->particles()->activeSystems())
            if (s->config().duration >= 0 && !s->isComplete()) return false;
    }
    const auto& clock = platform::tween::Juggler::main();
    return clock.delayedCallCount() == 0 && clock.tweenCount() == 0;
}

bool BoardViewer::settle(int limit) {
    // The frame comes before the check, so even a resting board plays one frame, and a limit of 0
    // returns false. The default 1200 frames are 20 seconds of virtual time.
    for (int i = 0; i < limit; ++i) {
        frame();
        if (atRest()) return true;
    }
    return false;
}

bool BoardViewer::hover(int col, int row) {
    if (!_board) return false;
    auto* tile = _board->grid().getTileAt(col, row);
    if (!tile) return false;
    _board->onHoverOverTile(tile);
    return true;
}

// True means that the cell held a tile, not that the board accepted the move.
bool BoardViewer::tap(int col, int row) {
    if (!hover(col, row)) return false;
    _board->onTileClicked(_board->grid().getTileAt(col, row));
    // Makes atRest wait for a later tick: after a tap at tick 40 it stays false until tick 41, so
    // settle cannot return on the state from before the tap.
    _tapTick = _ticks;
    return true;
}

void BoardViewer::render(platform::render::Renderer& renderer) { renderer.renderStage(_stage); }

}  // namespace boardview

/*
 * Plays the board's short-lived visuals on one untouchable layer: frame animations, particles and
 * moving effects. Callers name a grid cell or a point, cells are turned into pixel centres, and
 * the new object goes both on the display and into a list that update walks. Each logic tick
 * advances the animations, then the particles, then the effects, and drops those that have
 * finished; renderView draws only the effects between ticks. Delayed calls run on the main juggler
 * under this manager's identity, so dispose can end them together with everything in the lists.
 */
#include "zintaro/gameplay/view/effects/EffectsManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/sounds/ISoundManager.h"
#include "platform/events/Scratch.h"
#include "platform/log/Log.h"
#include "platform/native/DesktopVibration.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/TweenTarget.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/grid/GridProperties.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/effects/ColorBombEffect.h"
#include "zintaro/gameplay/view/effects/PartyBombEffect.h"
#include "zintaro/gameplay/view/effects/PowerupLineEffect.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::effects {

using ::zintaro::gameplay::board::grid::GridProperties;
using ::zintaro::gameplay::board::powerups::PowerupType;

namespace {
constexpr const char* LOG = "effects";
// Ids that keep this manager's two delayed calls under separate keys.
enum : uint64_t { RING_CALL = 1, VIBRATION_CALL = 2 };
}  // namespace

// Without a vibration device the shared desktop one is used. The manager keeps a raw pointer, so a
// device passed in must outlive it.
EffectsManager::EffectsManager(::core::app::IApplicationContext* context, ::zintaro::gameplay::board::Board* board,
                               platform::native::IVibration* vibration)
    : _context(context),
      _board(board),
      _vibration(vibration ? vibration : &platform::native::DesktopVibration::instance()) {
    if (_context) _tm = _context->getRealization<::core::assets::textureManager::ITextureManager>();
    _particles = std::make_shared<particles::ParticleEffectsContainer>(_context);
    _particles->initialize();
    addChild(_particles);
    setTouchable(false);
}

EffectsManager::~EffectsManager() = default;

// Finds the manager registered in DataAccessor; null when none is stored or when the stored one is
// another implementation.
EffectsManager* EffectsManager::current() {
    auto* m = game::settings::DataAccessor::instance().effectsManager().as<gameplay::core::IEffectsManager>();
    return dynamic_cast<EffectsManager*>(m);
}

// Needs the manager to be owned by a shared_ptr already, so it can't be used from the constructor.
std::weak_ptr<EffectsManager> EffectsManager::weak() {
    return std::static_pointer_cast<EffectsManager>(shared());
}

// Builds an animation from the textures found for the prefix, without adding it to any display or
// list. Returns null when there are no frames, which includes a null texture manager, so callers
// must check.
std::shared_ptr<SimpleAnimatedSprite> EffectsManager::makeAnimation(
    ::core::assets::textureManager::ITextureManager* textures, std::string_view prefix, float fps, bool loop) {
    std::vector<std::shared_ptr<platform::texture::Texture>> frames;
    if (textures) textures->getTextures(std::string(prefix), frames);
    if (frames.empty()) {
        // Static, so a missing prefix is logged once per run rather than at every attempt,
        // whichever manager asks.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(prefix)).second)
            platform::log::error(LOG, "no atlas region begins with \"" + std::string(prefix) + "\": the animation is skipped");
        return nullptr;
    }
    auto a = std::make_shared<SimpleAnimatedSprite>(std::move(frames), fps);
    a->setLoop(loop);
    // With the pivot in the middle, positions given by callers mean the centre, and scaling grows
    // the picture evenly around it.
    a->alignPivotToCentre();
    return a;
}

// Returns null when disposed or when the frames are missing. The manager's list keeps a reference
// next to the caller's, and update advances the animation as long as it is in that list.
std::shared_ptr<SimpleAnimatedSprite> EffectsManager::addAnimation(std::string_view prefix, float fps, bool loop, float x,
                                                                 float y) {
    if (isDisposed()) return nullptr;
    auto a = makeAnimation(_tm, prefix, fps, loop);
    if (!a) return nullptr;
    a->setPosition(x, y);
    addChild(a);
    _animations.push_back(a);
    return a;
}

void EffectsManager::releaseAnimation(SimpleAnimatedSprite* animation) {
    if (!animation) return;
    auto it = std::find_if(_animations.begin(), _animations.end(), [&](const auto& a) { return a.get() == animation; });
    // Holds the animation through the steps below, since erasing it from the list may drop an
    // owning reference. For an animation that isn't in the list this stays empty, and the caller
    // must hold its own reference.
    std::shared_ptr<SimpleAnimatedSprite> keep;
    if (it != _animations.end()) {
        keep = *it;
        _animations.erase(it);
    }
    animation->stop();
    animation->removeFromParent();
    animation->dispose();
}

// For holders that may outlive the manager. If it is gone or disposed, its list no longer matters
// and the animation is stopped, detached and disposed directly.
void EffectsManager::releaseAnimation(const std::weak_ptr<EffectsManager>& owner, SimpleAnimatedSprite* animation) {
    if (auto effects = owner.lock(); effects && !effects->isDisposed()) {
        effects->releaseAnimation(animation);
    } else if (animation) {
        animation->stop();
        animation->removeFromParent();
        animation->dispose();
    }
}

// Zero without a board, which is also the state after dispose; cell centres then collapse onto the
// grid's gap.
double EffectsManager::tileDiameter() const { return _board ? _board->grid().properties().tileDiameter : 0; }

namespace {
// With a gap of 10 and a diameter of 40, index 2 gives 10 + 2.5 * 40 = 110. The float cast makes
// partyBombFlightTime use the same rounded centre that cellCenterX and cellCenterY return, so its
// result matches a flight started from the same point.
float centreOf(double gap, int32_t index, double diameter) { return float(gap + (index + 0.5) * diameter); }
}  // namespace

float EffectsManager::cellCenterX(int32_t col) const { return centreOf(GridProperties::LEFT_GAP, col, tileDiameter()); }
float EffectsManager::cellCenterY(int32_t row) const { return centreOf(GridProperties::TOP_GAP, row, tileDiameter()); }

// Takes the diameter as an argument, so the time can be computed without a board or a live effect.
int32_t EffectsManager::partyBombFlightTime(double x, double y, double tileDiameter, int32_t col, int32_t row) {
    return PartyBombEffect::flightTime(
        {x, y}, {centreOf(GridProperties::LEFT_GAP, col, tileDiameter), centreOf(GridProperties::TOP_GAP, row, tileDiameter)});
}

// The bounds are tested before the lookup, so getGridSpaceAt is reached only with valid indices. A
// cell in range that has no grid space counts as outside.
bool EffectsManager::insideGrid(int32_t col, int32_t row) const {
    if (!_board) return false;
    const auto& p = _board->grid().properties();
    return col >= 0 && row >= 0 && col < p.cols && row < p.rows && _board->grid().getGridSpaceAt(col, row);
}

bool EffectsManager::playable(int32_t col, int32_t row) const {
    return insideGrid(col, row) && _board->grid().getGridSpaceAt(col, row)->isPlayableSpace;
}

void EffectsManager::tileBreakEffect(int32_t col, int32_t row, int32_t colorID) {
    if (isDisposed()) return;
    const float x = cellCenterX(col), y = cellCenterY(row);
    addAnimation(BOOM_FRAMES, 45, false, x, y);
    std::string_view colour;
    // Without a board or level data the colour name stays empty and the particle effect is still
    // requested.
    if (_board && _board->levelData()) colour = _board->levelData()->colorsData().getColorName(colorID);
    _particles->createTileBreakEffect(x, y, colour);
}

std::shared_ptr<SimpleAnimatedSprite> EffectsManager::createBombExplosion(float x, float y) {
    auto a = addAnimation(FIREBALL_FRAMES, 30, false, x, y);
    if (a) a->setScale(1.5f);
    return a;
}

// Cells outside the grid are skipped, so a ring around a corner cell shows at most three
// explosions.
void EffectsManager::tryToBombExplosionOnTile(int32_t col, int32_t row) {
    if (insideGrid(col, row)) createBombExplosion(cellCenterX(col), cellCenterY(row));
}

// Starts at the origin; the caller places it through the returned handle, which may be null.
std::shared_ptr<SimpleAnimatedSprite> EffectsManager::createPowerupSparklesAnimation() {
    return addAnimation(SPARKS_FRAMES, 30, true, 0, 0);
}
std::shared_ptr<SimpleAnimatedSprite> EffectsManager::createMovesOnFireEffect(float x, float y) {
    return addAnimation(MOVES_ON_FIRE_FRAMES, 30, true, x, y);
}
std::shared_ptr<SimpleAnimatedSprite> EffectsManager::createLianaGrowAnimation(float x, float y) {
    return addAnimation(LIANA_GROW_FRAMES, 30, false, x, y);
}
std::shared_ptr<SimpleAnimatedSprite> EffectsManager::createLianaMachineAnimation(float x, float y) {
    return addAnimation(LIANA_MACHINE_FRAMES, 30, true, x, y);
}

void EffectsManager::obstacleBreakEffect(int32_t col, int32_t row, std::string_view particleKey) {
    if (isDisposed()) return;
    _particles->createObstacleBreakEffect(cellCenterX(col), cellCenterY(row), particleKey);
}

void EffectsManager::createStarsEffect(float x, float y, platform::scene::DisplayObjectContainer* parent) {
    if (isDisposed() || !_particles) return;
    _particles->createStarsEffect(x, y, parent);
}

void EffectsManager::createBigStarsEffect(float x, float y, platform::scene::DisplayObjectContainer* parent) {
    if (isDisposed() || !_particles) return;
    _particles->createBigStarsEffect(x, y, parent);
}

// Effects are started before they are added here, because the next update or render may already
// use their path.
void EffectsManager::addEffect(std::shared_ptr<ComplexEffect> effect) {
    addChild(effect);
    _effects.push_back(std::move(effect));
}

// Sends one effect from the cell to the farthest playable cell in the direction (du, dv). Needs a
// board; createPowerupEffect checks that before any line is drawn.
void EffectsManager::arrow(int32_t col, int32_t row, int32_t du, int32_t dv, bool fireballs) {
    const auto& p = _board->grid().properties();
    // The longest walk possible inside the grid: 7 columns and 9 rows give 8 steps. Steps that
    // leave the grid are rejected by playable.
    const int steps = std::max(p.rows, p.cols) - 1;
    int endCol = -1, endRow = -1;
    for (int i = 1; i <= steps; ++i) {
        const int c = col + du * i, r = row + dv * i;
        // The loop doesn't stop at a gap. Going right from column 2 with column 4 unplayable and 5
        // and 6 playable, the end is column 6.
        if (playable(c, r)) endCol = c, endRow = r;
    }
    // No playable cell lies that way, as at the board's edge, so this half of the line isn't
    // drawn.
    if (endCol < 0) return;
    auto effect = std::make_shared<PowerupLineEffect>(_tm, this);
    effect->startEffect({cellCenterX(col), cellCenterY(row)}, {cellCenterX(endCol), cellCenterY(endRow)}, fireballs);
    addEffect(effect);
}

void EffectsManager::twoSidedLine(int32_t col, int32_t row, int32_t du, int32_t dv, bool fireballs) {
    arrow(col, row, du, dv, fireballs);
    arrow(col, row, -du, -dv, fireballs);
}

void EffectsManager::sideLine(int32_t col, int32_t row, int32_t du, int32_t dv, int32_t k, bool fireballs) {
    // A row's side lines lie k rows below; columns' and diagonals' k columns right.
    const bool isRow = du != 0 && dv == 0;
    // For a row through (3, 4), k = -1 starts at (3, 3); for a column or diagonal through the same
    // cell, k = 1 starts at (4, 4). The start only has to be inside the grid, not playable.
    const int c = isRow ? col : col + k, r = isRow ? row + k : row;
    if (insideGrid(c, r)) twoSidedLine(c, r, du, dv, fireballs);
}

// Combines the tile's powerups into one picture. A bomb without lines explodes, and
// ActivateAdjacent adds a ring around it. With lines, a bomb widens each to three, and bomb plus
// ActivateAdjacent to five. ColorClear is drawn in addition to these.
void EffectsManager::createPowerupEffect(::zintaro::gameplay::board::tiles::Tile* tile) {
    if (!tile || !_board || isDisposed()) return;
    const bool A = tile->doHavePowerupType(PowerupType::ActivateAdjacent);
    const bool B = tile->doHavePowerupType(PowerupType::Bomb);
    const bool C = tile->doHavePowerupType(PowerupType::ColorClear);
    const int col = tile->col(), row = tile->row();
    // One direction per line is enough, since twoSidedLine adds the opposite one. Rows grow
    // downwards, so {-1, 1} runs down and to the left.
    std::vector<std::pair<int, int>> lines;
    if (tile->doHavePowerupType(PowerupType::Row)) lines.push_back({1, 0});
    if (tile->doHavePowerupType(PowerupType::Col)) lines.push_back({0, 1});
    if (tile->doHavePowerupType(PowerupType::Slash)) lines.push_back({-1, 1});
    if (tile->doHavePowerupType(PowerupType::BackSlash)) lines.push_back({1, 1});

    if (B && lines.empty()) {
        createBombExplosion(cellCenterX(col), cellCenterY(row));
        if (A) {
            auto key = platform::events::ListenerKey::of(platform::tween::TweenTarget::identityOf(this), RING_CALL);
            // The column and row are captured by value because the tile may be gone when the ring
            // fires. The raw this depends on dispose killing the call by the same identity.
            platform::tween::Juggler::main().delayedCall(ADJACENT_RING_DELAY, key, [this, col, row] {
                if (isDisposed()) return;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (dc != 0 || dr != 0) tryToBombExplosionOnTile(col + dc, row + dr);
            });
        }
    }
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const auto [du, dv] = *it;
        if (!B) {
            twoSidedLine(col, row, du, dv, false);
        } else if (!A) {
            // A row powerup on row 4 covers rows 5, 4 and 3, with fireballs on row 4 only.
            sideLine(col, row, du, dv, 1, false);
            twoSidedLine(col, row, du, dv, true);
            sideLine(col, row, du, dv, -1, false);
        } else {
            // The same powerup now covers rows 6 down to 2, with fireballs on rows 5 and 3, the
            // inner side lines.
            sideLine(col, row, du, dv, 2, false);
            sideLine(col, row, du, dv, 1, true);
            twoSidedLine(col, row, du, dv, false);
            sideLine(col, row, du, dv, -1, true);
            sideLine(col, row, du, dv, -2, false);
        }
    }
    if (C) {
        const auto tiles = _board->grid().tiles();
        const int colour = tile->properties().colorID;
        for (auto t = tiles.rbegin(); t != tiles.rend(); ++t) {
            const auto& other = *t;
            // Tiles in the powerup's own column or row get no trail, and that test also leaves out
            // the tile itself.
            if (other->properties().colorID != colour || other->col() == col || other->row() == row) continue;
            auto effect = std::make_shared<ColorBombEffect>(this);
            effect->startEffect({cellCenterX(col), cellCenterY(row)}, {cellCenterX(other->col()), cellCenterY(other->row())});
            addEffect(effect);
        }
    }
    auto* settings = game::settings::DataAccessor::instance().gameSettings();
    // Only a tile carrying at least two powerups vibrates, and only with the player's setting on.
    if (_vibration->isSupported() && settings && settings->vibrationOn() && tile->getPowerupsCountOnTile() > 1) {
        auto key = platform::events::ListenerKey::of(platform::tween::TweenTarget::identityOf(this), VIBRATION_CALL);
        platform::tween::Juggler::main().delayedCall(VIBRATION_DELAY, key, [this] {
            if (!isDisposed() && _vibration->isSupported()) _vibration->vibrate(VIBRATION_MS);
        });
    }
}

// Returns the flight time reported by the effect, or 0 when disposed, in which case nothing is
// launched.
int32_t EffectsManager::createPartyBombEffect(double x, double y, int32_t col, int32_t row) {
    if (isDisposed()) return 0;
    auto effect = std::make_shared<PartyBombEffect>(_tm, this);
    auto* sounds = _context ? _context->getRealization<::core::sounds::ISoundManager>() : nullptr;
    const int32_t flight = effect->startEffect({x, y}, {cellCenterX(col), cellCenterY(row)}, sounds);
    addEffect(effect);
    return flight;
}

void EffectsManager::update(double dt) {
    if (isDisposed()) return;
    // Keeps the manager alive to the end of the tick, even if something called from the loops
    // drops the last outside reference.
    auto keep = shared();
    platform::events::Scratch<std::shared_ptr<SimpleAnimatedSprite>> animations;  // a snapshot that allocates nothing
    animations->assign(_animations.begin(), _animations.end());
    for (auto it = animations->rbegin(); it != animations->rend(); ++it) {
        const auto& a = *it;
        // An earlier step of this pass may have released this one. The snapshot still holds it,
        // but it must not be advanced again.
        if (std::find(_animations.begin(), _animations.end(), a) == _animations.end()) continue;
        // Ticks come in milliseconds and animations count seconds: 20 becomes 0.02.
        a->advanceTime(dt / 1000);
        if (a->isFinishedForGood()) {
            _animations.erase(std::find(_animations.begin(), _animations.end(), a));
            a->removeFromParent();
            a->dispose();
        }
    }
    // Advancing an animation may have disposed the manager, so this is checked again before the
    // particles are touched.
    if (isDisposed()) return;
    _particles->update(dt);
    // The copy holds references and fixes this tick's set: an effect added during the loop gets
    // its first update on the next tick. If the manager is disposed midway, _effects is emptied
    // and the remaining entries are skipped.
    const auto effects = _effects;
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        const auto& e = *it;
        if (std::find(_effects.begin(), _effects.end(), e) == _effects.end()) continue;
        e->update(dt);
        if (e->isCompleted()) {
            _effects.erase(std::find(_effects.begin(), _effects.end(), e));
            e->removeFromParent();
            e->dispose();
        }
    }
}

void EffectsManager::renderView(double factor) {
    if (isDisposed()) return;
    // Iterates over a copy so that the list may change while effects render.
    const auto effects = _effects;
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) (*it)->renderView(factor);
}

void EffectsManager::dispose() {
    if (isDisposed()) return;
    auto keep = shared();
    auto& clock = platform::tween::Juggler::main();
    // Done first, so that neither the explosion ring nor the vibration can fire into a disposed
    // manager.
    clock.killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
    // The list is emptied before its members are disposed, so a call back into the manager
    // meanwhile finds nothing left to process. Effects such as ColorBombEffect hold a raw pointer
    // to the manager and clear it in their own dispose.
    auto effects = std::move(_effects);
    _effects.clear();
    for (auto& e : effects) {
        e->removeFromParent();
        e->dispose();
    }
    auto animations = std::move(_animations);
    _animations.clear();
    for (auto& a : animations) {
        a->stop();
        a->removeFromParent();
        a->dispose();
    }
    _tm = nullptr;
    _board = nullptr;
    _context = nullptr;
    // The container goes after the effects because their dispose still stops trails that it
    // created. The pointer itself isn't cleared, so methods that use it rely on isDisposed.
    if (_particles) {
        _particles->removeFromParent();
        _particles->dispose();
    }
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::effects

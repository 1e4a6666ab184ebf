/*
 * Shows a count approaching a threshold as a bar revealed by an alpha threshold, with a glow,
 * sparkles and a preview of the next gain. updateState() converts the count to a position where 1
 * is empty and 0 is full, and tweens the shared position object towards it. Every tween update
 * runs applyPosition(), which passes the value to the fill shader and looks up where the sparkles
 * belong. The preview has its own plane and shader and jumps without a tween. initialize() must
 * run first and may run again, since it begins by tearing down the previous state.
 */
#include "zintaro/gameplay/view/powerups/PowerupMeter.h"

#include <algorithm>
#include <cmath>

#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/log/Log.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/tween/Juggler.h"
#include "sceneextension/display/graphics/Plane.h"
#include "sceneextension/display/materials/StandardMaterial.h"
#include "sceneextension/display/shaders/fragment/AlphaThresholdFragmentShader.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/powerups/PowerupsHelper.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"

namespace zintaro::gameplay::view::powerups {

using gui::HudSpace;
using platform::tween::Ease;
using platform::tween::Juggler;
using sceneextension::display::graphics::Plane;
using sceneextension::display::shaders::fragment::AlphaThresholdFragmentShader;

namespace {
constexpr const char* LOG = "hud";

// Returns a pointer into the current level's own data, or null when there is no level, so callers
// use it at once and do not store it.
const game::settings::levels::LevelColorsData* levelColours() {
    auto* levels = game::settings::DataAccessor::instance().levelSystem();
    auto* level = levels ? levels->getCurrentLevel() : nullptr;
    return level ? &level->colorsData() : nullptr;
}
}  // namespace

PowerupMeter::PowerupMeter(::core::app::IApplicationContext* context) {
    if (context) {
        _tm = context->getRealization<::core::assets::textureManager::ITextureManager>();
        _files = context->getRealization<::core::assets::fileManager::IFileManager>();
    }
    setTouchable(false);
}

// destroy() checks each part before using it, so it also works on a meter that was never
// initialised or is already torn down.
PowerupMeter::~PowerupMeter() { destroy(); }

double PowerupMeter::fraction(int32_t count) const {
    // A meter without a positive threshold counts as empty, which also avoids dividing by zero.
    // With a threshold of 12, a count of 3 gives 0.25 and 15 gives 1.
    if (_threshold <= 0) return 0;
    return std::min(1.0, double(count) / double(_threshold));
}

std::shared_ptr<platform::runtime::RgbaImage> PowerupMeter::cachedImage(const std::string& path,
                                                                      std::string_view consequence) const {
    auto loaded = _files ? _files->getFile(path) : nullptr;
    // The file must already be in the cache, because nothing here starts a load. The caller
    // supplies the visible consequence so that the log line explains what will be missing.
    if (!loaded || !loaded->isLoaded()) {
        platform::log::error(LOG, path + ": not in the file cache; " + std::string(consequence));
        return nullptr;
    }
    auto image = loaded->image();
    // The buffer must hold four bytes for each pixel: a 64 by 64 image needs at least 16384. The
    // factors are widened before multiplying so that large sizes do not overflow an int.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < size_t(image->width) * size_t(image->height) * 4) {
        platform::log::error(LOG, path + ": not a decodable image; " + std::string(consequence));
        return nullptr;
    }
    return image;
}

// The restore callback shares ownership of the image, so the pixels live as long as the callback
// does.
std::shared_ptr<platform::texture::Texture> PowerupMeter::textureFromFile(const std::string& file) {
    auto image = cachedImage(game::settings::AssetsList::getTexturePath(file), "the powerup meter shows no fill");
    if (!image) return nullptr;
    // The file cache keeps the decoded image; a lost context uploads it again
    // from there instead of from a copy of its own.
    return platform::texture::ConcreteTexture::fromBitmapData(
        platform::texture::BitmapData(*image), false, 1,
        [image](platform::texture::ConcreteTexture& t) { t.uploadBitmapData(platform::texture::BitmapData(*image)); });
}

// Reduces the guide picture to 256 bins, one for each blue value, holding the number of pixels and
// the sums of their coordinates. sparkleSpot() can then average a range of bins without scanning
// the picture again.
void PowerupMeter::readSparkleGuide() {
    _guide = {};
    _guideRead = false;
    auto image = cachedImage(game::settings::AssetsList::getTexturePath("powerups/powerup-sparkle-guide.png"),
                             "the meter shows no sparkles");
    if (!image) return;
    const platform::texture::BitmapData guide(*image);
    for (int y = 0; y < guide.height(); ++y)
        for (int x = 0; x < guide.width(); ++x) {
            const uint32_t argb = guide.getPixel32(x, y);
            // Only fully opaque pixels count as guide marks.
            if ((argb >> 24) != 0xFF) continue;
            // The lowest byte is blue: an opaque pixel with blue 128 at (40, 12) adds one to bin
            // 128, 40 to its x sum and 12 to its y sum.
            auto& bin = _guide[argb & 0xFF];
            bin.count += 1;
            bin.sumX += x;
            bin.sumY += y;
        }
    _guideRead = true;
}

std::optional<std::pair<double, double>> PowerupMeter::sparkleSpot(double position) const {
    // Converting a NaN or an infinity to int is undefined, so such positions are turned away
    // before the cast.
    if (!_guideRead || !std::isfinite(position)) return std::nullopt;
    // A position of 0.5 gives floor(127.5) = 127 and so covers bins 118 to 136. The wide window
    // bridges blue values that no pixel uses.
    const int target = std::clamp(int(std::floor(position * 255)), 0, 255);
    GuideBin sum;
    // Every blue value b with |target - b| < 10.
    for (int b = std::max(0, target - 9); b <= std::min(255, target + 9); ++b) {
        sum.count += _guide[size_t(b)].count;
        sum.sumX += _guide[size_t(b)].sumX;
        sum.sumY += _guide[size_t(b)].sumY;
    }
    // An empty window has no average; the caller then leaves the sparkles where they were.
    if (sum.count <= 0) return std::nullopt;
    return std::make_pair(sum.sumX / sum.count, sum.sumY / sum.count);
}

// Builds one layer of the bar and returns its shader through the reference. The layers share both
// textures but not the shader, so fill and preview can stand at different thresholds.
std::shared_ptr<Plane> PowerupMeter::makeBarPlane(std::shared_ptr<AlphaThresholdFragmentShader>& shader, float alpha) {
    const float side = HudSpace::mri(BAR_SIZE);
    auto plane = std::make_shared<Plane>(side, side, 2, 2);
    // A centred pivot makes the position name the middle of the bar and keeps it there under the
    // scale.
    plane->setPivotX(side / 2);
    plane->setPivotY(side / 2);
    plane->setPosition(HudSpace::mri(BAR_X), HudSpace::mri(BAR_Y));
    plane->setScale(BAR_SCALE);
    plane->setTouchable(false);
    shader = std::make_shared<AlphaThresholdFragmentShader>();
    shader->setAlpha(alpha);
    auto material = std::make_shared<sceneextension::display::materials::StandardMaterial>(nullptr, shader);
    material->setTextures({_barTexture, _maskTexture});
    plane->setMaterial(material);
    return plane;
}

void PowerupMeter::initialize(int32_t colorId, uint32_t powerupBits, int32_t threshold) {
    // Drops the tweens, textures and sparkles of an earlier setup before new ones replace their
    // pointers.
    destroy();
    _colorId = colorId;
    _powerupBits = powerupBits;
    _threshold = threshold;
    _previousCount = 0;
    _filled = false;
    _position = std::make_shared<PowerupMeterPosition>();

    const auto* colours = levelColours();
    // Stays empty when there is no level or the slot has no name, which leads to a meter without a
    // fill further down.
    const std::string colourName = colours ? std::string(colours->getColorName(colorId)) : std::string();

    _bar = std::make_shared<platform::scene::Sprite>();
    _bar->setTouchable(false);
    _glow = board::tiles::BaseTileView::regionImage(_tm, "powerupMeter_glow");
    if (_glow) {
        _glow->setPosition(HudSpace::mri(GLOW_X), HudSpace::mri(GLOW_Y));
        // Starts unseen; updateState() raises it for a gain or a full meter.
        _glow->setAlpha(0);
        if (colours) _glow->setColor(colours->getTileFill(colorId));
        _bar->addChild(_glow);
    }
    if (auto back = board::tiles::BaseTileView::regionImage(_tm, "powerup-back")) _bar->addChild(back);

    if (colourName.empty()) {
        platform::log::error(LOG, "colour slot " + std::to_string(colorId) +
                                      " has no display colour in this level; its powerup meter shows no fill");
    } else {
        _barTexture = textureFromFile("powerups/powerup-bar-" + colourName + ".png");
        _maskTexture = textureFromFile("powerups/powerup-bar-mask.png");
    }
    // Bar and mask are needed together. If either is missing, no plane is built and the other
    // texture is released.
    if (_barTexture && _maskTexture) {
        _predictionPlane = makeBarPlane(_predictionShader, PREDICTION_ALPHA);
        _fillPlane = makeBarPlane(_fillShader, 1);
        // The preview goes in first, so the fill covers it and only the part beyond the present
        // count shows.
        _bar->addChild(_predictionPlane);
        _bar->addChild(_fillPlane);
    } else {
        // A meter without a fill keeps no texture.
        if (_barTexture) _barTexture->dispose();
        if (_maskTexture) _maskTexture->dispose();
        _barTexture.reset();
        _maskTexture.reset();
    }

    auto icon = std::make_shared<platform::scene::Sprite>();
    icon->setPosition(HudSpace::mri(ICON_X), HudSpace::mri(ICON_Y));
    auto picture = ::zintaro::gameplay::board::powerups::PowerupsHelper::makePotentialPowerupTileSprite(_tm, colorId, powerupBits);
    // An empty picture has no size to stretch to the icon's size, so it is left alone.
    if (picture->numChildren() > 0) {
        picture->setWidth(HudSpace::mri(ICON_SIZE));
        picture->setHeight(HudSpace::mri(ICON_SIZE));
    }
    icon->addChild(picture);
    if (auto notch = board::tiles::BaseTileView::regionImage(_tm, "powerup-top-notch")) {
        notch->alignPivotToCentre();
        notch->setPosition(0, HudSpace::mri(NOTCH_Y));
        icon->addChild(notch);
    }
    _bar->addChild(icon);
    addChild(_bar);

    readSparkleGuide();
    if (auto* effects = effects::EffectsManager::current(); effects && !effects->isDisposed()) {
        _sparkles = effects->createPowerupSparklesAnimation();
        if (_sparkles) {
            // Remembered so that destroy() can return the animation to the manager that made it.
            _effects = effects->weak();
            _sparkles->alignPivotToCentre();
            // Twice the frames' size: the frames of the 2x set are already twice as large.
            _sparkles->setScale(_sparkles->scale() * 2);
            _sparkles->play();
            _sparkles->setTouchable(false);
            _sparkles->setVisible(false);
            // A child of the meter and not of the bar, so width(), which measures the bar, is not
            // affected by where the sparkles are.
            addChild(_sparkles);
        }
    }
    _sparklesWanted = false;
    _hasSpot = false;
    // Needs the shaders, the guide and the sparkles in place, hence its position at the end.
    applyPosition();
}

std::optional<float> PowerupMeter::fillThreshold() const {
    // An empty result means a meter without a fill, as opposed to a threshold of 0, which is a
    // full one.
    if (!_fillShader) return std::nullopt;
    return _fillShader->alphaThreshold();
}

std::optional<float> PowerupMeter::predictionThreshold() const {
    if (!_predictionShader) return std::nullopt;
    return _predictionShader->alphaThreshold();
}

void PowerupMeter::applyPosition() {
    if (!_position) return;
    // The same value drives the shader and the guide lookup, which keeps the sparkles at the edge
    // of the fill.
    const double p = _position->currentPos;
    if (_fillShader) _fillShader->setAlphaThreshold(float(p));
    if (auto spot = sparkleSpot(p)) {
        _hasSpot = true;
        // Maps guide pixels to the meter's coordinates: a spot at (100, 50) becomes (109 * 0.94,
        // 72 * 0.94), about (102.5, 67.7).
        if (_sparkles)
            _sparkles->setPosition(float((spot->first + 9) * 0.94), float((spot->second + 22) * 0.94));
    }
    // No guide pixel at this position: the sparkles keep their last spot.
    if (_sparkles) _sparkles->setVisible(_sparklesWanted && _hasSpot);
}

void PowerupMeter::setSparklesWanted(bool on) {
    // The wish is stored apart from the visibility, so sparkles requested before a spot is known
    // appear once applyPosition() finds one.
    _sparklesWanted = on;
    if (_sparkles) _sparkles->setVisible(on && _hasSpot);
}

void PowerupMeter::showTileClearPrediction(int32_t extraTiles) {
    // Adds to the last count given to updateState(): 3 held and 3 predicted out of 12 set the
    // threshold to 0.5. The fill and the stored count do not change, and the next updateState()
    // replaces the preview.
    if (_predictionShader) _predictionShader->setAlphaThreshold(float(1 - fraction(extraTiles + _previousCount)));
}

// Each finished half of the pulse starts the opposite one, so the glow swings between GLOW_FLASH
// and full until _filled turns false or the tween is killed.
void PowerupMeter::pulseGlow(bool down) {
    if (!_glow) return;
    std::weak_ptr<platform::scene::DisplayObject> self = weak_from_this();
    Juggler::main()
        .tween(_glow, down ? 0.8 : 0.6, down ? Ease::QUAD_IN : Ease::QUAD_OUT)
        ->animate("alpha", down ? GLOW_FLASH : 1.0)
        .onComplete([self, this, down] {
            // The lock keeps the meter alive during the call, which is what makes the captured
            // this usable here.
            if (auto keep = self.lock(); keep && !keep->isDisposed() && _filled) pulseGlow(!down);
        });
}

void PowerupMeter::startFullGlow() {
    if (!_glow) return;
    // Ends a fading flash or an older pulse, so that a single chain drives the alpha. The alpha
    // starts at 1 because the first half goes down.
    Juggler::main().killTweensOf(_glow.get());
    _glow->setAlpha(1);
    pulseGlow(true);
}

void PowerupMeter::updateState(int32_t count) {
    if (!_position) return;
    // The prediction goes back to the fill, at the new count: left at the
    // previous one, a spent meter would keep a ghost of its full bar.
    if (_predictionShader) _predictionShader->setAlphaThreshold(float(1 - fraction(count)));
    auto& clock = Juggler::main();
    // The new tween starts from wherever the old one stopped, so quick successive counts move the
    // fill without a jump.
    clock.killTweensOf(_position.get());
    std::weak_ptr<platform::scene::DisplayObject> self = weak_from_this();
    // The tween's accessors own this position object, so they never write to the one a later
    // initialize() creates.
    auto position = _position;
    clock.tween(_position, FILL_TIME)
        ->animate([position] { return position->currentPos; }, [position](double v) { position->currentPos = v; },
                  1 - fraction(count))
        .onUpdate([self, this] {
            if (auto keep = self.lock(); keep && !keep->isDisposed()) applyPosition();
        });

    // Without a positive threshold the meter never becomes full, in line with fraction() giving 0.
    const bool full = _threshold > 0 && count >= _threshold;
    // Acts on the change alone: further updates while full leave the running pulse undisturbed.
    if (full != _filled) {
        _filled = full;
        if (full) {
            setSparklesWanted(false);
            startFullGlow();
        } else {
            if (_glow) {
                clock.killTweensOf(_glow.get());
                _glow->setAlpha(0);
            }
            // When a full meter is spent, a remainder brings the sparkles back and a count of 0
            // keeps them hidden.
            setSparklesWanted(fraction(count) > 0);
        }
    } else if (!full && count > _previousCount) {
        // A gain that does not fill the meter flashes the glow once. A drop between two counts
        // below the threshold touches neither glow nor sparkles.
        setSparklesWanted(true);
        if (_glow) {
            clock.killTweensOf(_glow.get());
            _glow->setAlpha(GLOW_FLASH);
            clock.tween(_glow, 0.8, Ease::QUAD_IN)->animate("alpha", 0);
        }
    }
    // Stored last, because the comparison above needs the count from the previous update.
    _previousCount = count;
}

float PowerupMeter::width() const {
    // Before initialize() and after destroy() there is no bar to measure.
    if (!_bar) return Sprite::width();
    return _bar->width() * scaleX();
}

void PowerupMeter::stopTweens() {
    auto& clock = Juggler::main();
    if (_glow) clock.killTweensOf(_glow.get());
    // The fill tween is registered on the position object, so it has to be stopped before that
    // pointer is released.
    if (_position) clock.killTweensOf(_position.get());
}

void PowerupMeter::destroy() {
    stopTweens();
    if (_sparkles) {
        // Moved to a local first, so the member is already null while the manager takes the
        // animation back.
        auto sparkles = std::move(_sparkles);
        _sparkles.reset();
        effects::EffectsManager::releaseAnimation(_effects, sparkles.get());
    }
    _effects.reset();
    if (_bar) {
        _bar->removeFromParent();
        _bar->dispose();
    }
    _bar.reset();
    _glow.reset();
    _fillPlane.reset();
    _predictionPlane.reset();
    _fillShader.reset();
    _predictionShader.reset();
    // The planes do not own the textures the meter made.
    if (_barTexture) _barTexture->dispose();
    if (_maskTexture) _maskTexture->dispose();
    _barTexture.reset();
    _maskTexture.reset();
    // Without a position, updateState() and applyPosition() return at once until the next
    // initialize().
    _position.reset();
    _guideRead = false;
    _sparklesWanted = false;
    _hasSpot = false;
}

void PowerupMeter::dispose() {
    if (isDisposed()) return;
    // Runs before the base class disposes, while the bar and the sparkles are still attached. The
    // destructor's later call finds nothing left to release.
    destroy();
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::powerups

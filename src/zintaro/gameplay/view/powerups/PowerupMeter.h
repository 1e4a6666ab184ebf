#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/Texture.h"
#include "zintaro/gameplay/view/powerups/PowerupMeterPosition.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace sceneextension::display::graphics {
class Plane;
}
namespace sceneextension::display::shaders::fragment {
class AlphaThresholdFragmentShader;
}
namespace zintaro::gameplay::view::effects {
class EffectsManager;
class SimpleAnimatedSprite;
}

namespace zintaro::gameplay::view::powerups {

// One colour slot's powerup meter, built in texture pixels (design lengths
// times the texture-set index). Its fill and the translucent prediction under
// it are two mesh planes whose alpha-threshold shader shows the slot's bar
// picture where the mask's red is at least the threshold; the meter makes both
// textures from the package's loose png files in the file cache, owns them
// (they come back after a lost GPU context) and disposes them. A glow flashes
// when the count grows and pulses while the meter is full; sparkles sit on the
// fill's edge, found through the sparkle guide's blue channel.
class PowerupMeter : public platform::scene::Sprite {
public:
    static constexpr double FILL_TIME = 0.2;
    static constexpr float PREDICTION_ALPHA = 0.4f;
    static constexpr double BAR_SIZE = 68;
    static constexpr double BAR_X = 40, BAR_Y = 46;
    static constexpr float BAR_SCALE = 0.95f;
    static constexpr double GLOW_X = -25, GLOW_Y = -20;
    static constexpr double ICON_X = 33, ICON_Y = 41, ICON_SIZE = 0.82 * 40, NOTCH_Y = -26;
    static constexpr float GLOW_FLASH = 0.6f;
    static constexpr double SPARKLE_TOLERANCE = 10;

    explicit PowerupMeter(::core::app::IApplicationContext* context);
    ~PowerupMeter() override;

    // Builds the meter for a colour slot with its powerup bits and the tiles
    // that fill it.
    void initialize(int32_t colorId, uint32_t powerupBits, int32_t threshold);
    // The slot's count of cleared tiles: the fill eases to its share of the
    // threshold (capped at full) and the prediction goes back to the fill.
    void updateState(int32_t count);
    // The fill after clearing `extraTiles` more, shown translucent under the fill.
    void showTileClearPrediction(int32_t extraTiles);
    int32_t tileColorId() const { return _colorId; }
    // The width of its parts (the sparkles aside), in texture pixels.
    float width() const override;
    // Releases its parts and textures and stops its tweens; it stays in its parent.
    void destroy();
    void dispose() override;

    // What the meter shows, for its owner and for tests.
    bool isFull() const { return _filled; }
    int32_t previousCount() const { return _previousCount; }
    double currentPos() const { return _position ? _position->currentPos : 1; }
    // The shader thresholds; nothing when the meter has no fill.
    std::optional<float> fillThreshold() const;
    std::optional<float> predictionThreshold() const;
    bool hasFill() const { return _fillPlane != nullptr; }
    platform::scene::Image* glow() const { return _glow.get(); }
    effects::SimpleAnimatedSprite* sparkles() const { return _sparkles.get(); }
    const std::shared_ptr<platform::texture::Texture>& barTexture() const { return _barTexture; }
    const std::shared_ptr<platform::texture::Texture>& maskTexture() const { return _maskTexture; }
    // The sparkle spot of a fill position (mean guide pixel of its edge), if any guide pixel matches.
    std::optional<std::pair<double, double>> sparkleSpot(double position) const;

private:
    double fraction(int32_t count) const;
    // The decoded picture of `path` in the file cache, or null with one log
    // line naming the file, its fault and the consequence.
    std::shared_ptr<platform::runtime::RgbaImage> cachedImage(const std::string& path, std::string_view consequence) const;
    std::shared_ptr<platform::texture::Texture> textureFromFile(const std::string& file);
    void readSparkleGuide();
    std::shared_ptr<sceneextension::display::graphics::Plane> makeBarPlane(
        std::shared_ptr<sceneextension::display::shaders::fragment::AlphaThresholdFragmentShader>& shader, float alpha);
    void applyPosition();
    void setSparklesWanted(bool on);
    void startFullGlow();
    void pulseGlow(bool down);
    void stopTweens();

    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    ::core::assets::fileManager::IFileManager* _files = nullptr;
    int32_t _colorId = -1;
    uint32_t _powerupBits = 0;
    int32_t _threshold = 0;
    int32_t _previousCount = 0;
    bool _filled = false;
    std::shared_ptr<PowerupMeterPosition> _position;
    std::shared_ptr<platform::scene::Sprite> _bar;
    std::shared_ptr<platform::scene::Image> _glow;
    std::shared_ptr<sceneextension::display::graphics::Plane> _predictionPlane, _fillPlane;
    std::shared_ptr<sceneextension::display::shaders::fragment::AlphaThresholdFragmentShader> _predictionShader,
        _fillShader;
    std::shared_ptr<platform::texture::Texture> _barTexture, _maskTexture;
    std::shared_ptr<effects::SimpleAnimatedSprite> _sparkles;
    std::weak_ptr<effects::EffectsManager> _effects;
    bool _sparklesWanted = false;
    bool _hasSpot = false;
    // Per blue value of the guide's opaque pixels: how many, and the sums of their x and y.
    struct GuideBin {
        double count = 0, sumX = 0, sumY = 0;
    };
    std::array<GuideBin, 256> _guide{};
    bool _guideRead = false;
};

}  // namespace zintaro::gameplay::view::powerups

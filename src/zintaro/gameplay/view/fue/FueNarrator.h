#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::gameplay::view::fue {

// The tutorial's speech bubble: the goal banner's frame ("goal.xml" built at
// the texture-set scale) with a bitmap-font text that pops in after a delay,
// the frame sized to the laid-out glyphs, and optionally a picture
// ("narrator_" + name) under them. Lengths are texture pixels (mri(v) =
// v x the texture-set index). The bubble takes touches; the text and the
// picture do not. Its animations run on the animation clock.
class FueNarrator : public platform::scene::Sprite {
public:
    static constexpr const char* LAYOUT = "goal.xml";
    static constexpr const char* FONT = "berlin-sans-demi-white";
    static constexpr const char* PICTURE_PREFIX = "narrator_";
    // Design pixels.
    static constexpr double FONT_SIZE = 28;
    static constexpr double MAX_TEXT_WIDTH = 360;
    static constexpr double TEXT_HEIGHT = 400;
    static constexpr double MIN_BUBBLE_WIDTH = 300;
    static constexpr double MIN_BUBBLE_HEIGHT = 120;
    static constexpr double TEXT_DROP = 2;
    static constexpr double MAX_ASPECT = 2.5;
    static constexpr double BUBBLE_GROWTH = 1.4;
    static constexpr double BUBBLE_HEIGHT_FACTOR = 1.2;
    static constexpr double WIDTH_TRIALS[3] = {0.6, 0.74, 0.88};
    // Texture pixels by which a trial's glyphs must be narrower to count.
    static constexpr double WIDTH_TOLERANCE = 0.5;
    static constexpr double POP_DELAY = 0.1;
    static constexpr double POP_TIME = 0.3;
    static constexpr float POP_START_SCALE = 0.4f;
    static constexpr double CLOSE_TIME = 0.5;

    FueNarrator();
    ~FueNarrator() override;

    // Builds the picture layer, the bubble and the text from the context's
    // texture manager, file cache and GUI builder. A layout or font that is
    // missing is logged; the narrator then shows what it has.
    void initialize(::core::app::IApplicationContext* context);
    // Shows the text (plain text; a line feed breaks the line) in the bubble
    // at (x, y) after `delay` seconds. A coordinate of 0 or less keeps the
    // earlier one.
    void setSpeechTextAt(float x, float y, const std::string& text, double delay);
    // Shows the picture of that name at (x, y), pivot at its centre, in place of any earlier one.
    void showBodyAt(float x, float y, const std::string& name, float scale, float rotation);
    // Shrinks bubble and text away in 0.5 s, then destroys, removes and disposes the narrator.
    void closeAndDestroy();
    // Stops the animations and removes and disposes the picture, its layer, the bubble and the text.
    void destroy();

    platform::scene::Sprite* bubble() const { return _speechBubble.get(); }
    ::core::ui::components::textfield::QovTextField* speechText() const { return _speechText.get(); }
    platform::scene::Image* picture() const { return _picture.get(); }
    const std::string& pictureName() const { return _pictureName; }
    // The text last handed to the bubble.
    const std::string& text() const { return _text; }
    // The bubble's size once its pop-in has run (texture pixels).
    float targetBubbleWidth() const { return _targetWidth; }
    float targetBubbleHeight() const { return _targetHeight; }
    bool closing() const { return _closing; }
    // The share of the largest text width that the last text kept (1: the full width).
    double fitFactor() const { return _fitFactor; }

private:
    void fitTextWidth();
    void stopTweens();
    // The laid-out glyphs' extent in the field's space (nothing without a field or font).
    static std::optional<platform::scene::Rectangle> glyphs(::core::ui::components::textfield::QovTextField* field);

    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    std::shared_ptr<platform::scene::Sprite> _pictureLayer;
    std::shared_ptr<platform::scene::Sprite> _speechBubble;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _speechText;
    std::shared_ptr<platform::scene::Image> _picture;
    std::string _pictureName;
    std::string _text;
    // The text's place before the width fit moves it right.
    float _textBaseX = 0, _textY = 0;
    double _fitFactor = 1;
    float _targetWidth = 0, _targetHeight = 0;
    bool _closing = false;
    bool _destroyed = false;
};

}  // namespace zintaro::gameplay::view::fue

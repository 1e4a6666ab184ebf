#pragma once
// The boot screen, on the native display layer above the GPU scene: a
// background stretched to the stage, a progress bar at (0.5, 0.7) of the stage
// whose fill shows through a mask growing from the left, and, when start-up
// fails, the failure in a text line beneath the bar.
#include <memory>
#include <string>

#include "platform/scene/Sprite.h"

namespace platform::scene {
class Image;
class Quad;
class TextField;
}  // namespace platform::scene

namespace core::app {
class IScreenResolutionResolver;
}

namespace core::app::preloader {

class ApplicationPreloaderView : public platform::scene::Sprite {
public:
    // The boot images in the package ("{r}" is the texture set).
    static constexpr const char* BACKGROUND_IMAGE = "assets/textures/{r}x/boot/boot-background.png";
    static constexpr const char* BAR_BACK_IMAGE = "assets/textures/{r}x/boot/progress-back.png";
    static constexpr const char* BAR_FILL_IMAGE = "assets/textures/{r}x/boot/progress-fill.png";

    // Builds the layout for the stage size of GameProperties::StageDimensions.
    explicit ApplicationPreloaderView(IScreenResolutionResolver* srr);
    ~ApplicationPreloaderView() override;

    // Animates the mask to value x the fill's width over `duration` s; 1 takes
    // 0.1 s and then dispatches "complete". The value is not clamped.
    void progress(double value, double duration = 0.5);
    double progressValue() const { return _progress; }
    // The mask's width now, in stage points.
    double maskWidth() const;
    double fillWidth() const;

    // Shows a start-up failure (one or more lines) beneath the bar.
    void showError(const std::string& text);
    const std::string& errorText() const { return _errorText; }

    // Removes the background, the bar and the mask; the view stays in its parent.
    void destroy();

    const std::string& backgroundPath() const { return _backgroundPath; }

private:
    void applyMask();

    double _progress = 0;
    std::shared_ptr<platform::scene::DisplayObject> _barFillBack;
    std::shared_ptr<platform::scene::DisplayObject> _barFill;
    std::shared_ptr<platform::scene::Quad> _barMask;
    std::shared_ptr<platform::scene::Sprite> _fillClip;
    std::shared_ptr<platform::scene::DisplayObject> _background;
    IScreenResolutionResolver* _srr;
    int32_t _texturesSetFactor = 1;
    std::shared_ptr<platform::scene::TextField> _errorField;
    std::string _errorText;
    std::string _backgroundPath;
};

}  // namespace core::app::preloader

/*
 * Builds the boot picture from package images and turns progress values into a clipped bar. The
 * constructor reads the stage size once, so StageDimensions must be set before the view is made.
 * progress() tweens the width of a mask quad that is never added to the display list, and
 * applyMask() copies this width into the clip rectangle around the fill at each tween update. The
 * tween callbacks hold a raw pointer to the view, so destroy() and the destructor both stop them.
 * showError() doesn't depend on the bar and still works after destroy().
 */
#include "core/app/preloader/ApplicationPreloaderView.h"

#include <algorithm>
#include <filesystem>

#include "core/app/IScreenResolutionResolver.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/TextField.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/tween/Juggler.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace core::app::preloader {

namespace {
constexpr const char* LOG = "preloader";

std::string withSet(std::string path, int set) {
    const size_t at = path.find("{r}");
    if (at != std::string::npos) path.replace(at, 3, std::to_string(set));
    return path;
}

// An image of the package, or a plain quad of `w` x `h` when it cannot be read.
std::shared_ptr<platform::scene::DisplayObject> bootImage(const std::string& path, float w, float h, uint32_t color) {
    // A missing image must not stop the boot screen: a failed read and a texture that throws both
    // end in the log line and the plain quad below.
    const std::string file = (assets::fileManager::UrlLoading::packageRoot() / path).string();
    std::string error;
    if (auto bitmap = platform::texture::BitmapData::loadPng(file, &error)) {
        try {
            // After a lost context the image is read from its file again.
            auto reload = [file](platform::texture::ConcreteTexture& t) {
                // The lambda holds its own copy of the file name because the texture can call it
                // long after this function has returned. If the second read fails, nothing is
                // uploaded.
                if (auto again = platform::texture::BitmapData::loadPng(file)) t.uploadBitmapData(*again);
            };
            return std::make_shared<platform::scene::Image>(
                platform::texture::ConcreteTexture::fromBitmapData(*bitmap, false, 1, reload));
        } catch (const std::exception& e) {
            error = file + ": " + e.what();
        }
    }
    platform::log::error(LOG, "boot screen image missing: " + error);
    return std::make_shared<platform::scene::Quad>(w, h, color);
}
}  // namespace

ApplicationPreloaderView::ApplicationPreloaderView(IScreenResolutionResolver* srr) : _srr(srr) {
    _texturesSetFactor = srr ? std::max(1, srr->getAssetsSubFolderIndexForTextures()) : 1;
    const auto& stage = zintaro::gameplay::board::utils::GameProperties::StageDimensions;
    const float w = float(stage.x), h = float(stage.y);
    const int r = _texturesSetFactor;

    // The background is taken from set 1 or 2 only, while the bar images use the set as it is:
    // with set 3 the background comes from "1x" and the bar from "3x".
    _backgroundPath = withSet(BACKGROUND_IMAGE, r == 2 ? 2 : 1);
    _background = bootImage(_backgroundPath, w, h, 0x202040);
    _background->setWidth(w);
    _background->setHeight(h);
    addChild(_background);

    // The fallback sizes keep a border of two points per set step around the fill: at set 2 the
    // back is 600 x 48 and the fill 592 x 40, so centring both leaves 4 points on each side.
    _barFillBack = bootImage(withSet(BAR_BACK_IMAGE, r), 300.0f * float(r), 24.0f * float(r), 0x303030);
    _barFill = bootImage(withSet(BAR_FILL_IMAGE, r), 296.0f * float(r), 20.0f * float(r), 0xE0B040);
    const float cx = 0.5f * w, cy = 0.7f * h;
    _barFillBack->setPosition(cx - _barFillBack->width() / 2, cy - _barFillBack->height() / 2);
    addChild(_barFillBack);

    // The fill shows only where the mask is: a clip of the mask's size at the
    // fill's top-left corner.
    _fillClip = std::make_shared<platform::scene::Sprite>();
    _fillClip->setPosition(cx - _barFill->width() / 2, cy - _barFill->height() / 2);
    _fillClip->addChild(_barFill);
    addChild(_fillClip);
    // The mask starts one point wide, so the bar looks almost empty until the first progress()
    // call.
    _barMask = std::make_shared<platform::scene::Quad>(1.0f, _barFill->height(), 0xFFFFFF);
    _barMask->setPosition(_fillClip->x(), _fillClip->y());
    applyMask();
}

ApplicationPreloaderView::~ApplicationPreloaderView() {
    // After destroy() the mask is null and its tweens are already stopped; this covers a view
    // released without that call.
    if (_barMask) platform::tween::Juggler::main().killTweensOf(_barMask.get());
}

double ApplicationPreloaderView::maskWidth() const { return _barMask ? _barMask->width() : 0; }
double ApplicationPreloaderView::fillWidth() const { return _barFill ? _barFill->width() : 0; }

void ApplicationPreloaderView::applyMask() {
    if (_fillClip && _barMask)
        _fillClip->setClipRect(platform::scene::Rectangle{0, 0, _barMask->width(), _barFill->height()});
}

// The new tween starts from the width reached so far, so the bar moves on without a jump. With a
// fill 592 wide, 0.25 leads to a mask width of 148. After destroy() only the value is stored.
void ApplicationPreloaderView::progress(double value, double duration) {
    _progress = value;
    if (!_barMask) return;
    auto& juggler = platform::tween::Juggler::main();
    juggler.killTweensOf(_barMask.get());
    // Only exactly 1 ends the bar and leads to the complete event; 0.99 or 1.2 is treated as an
    // ordinary step.
    const bool last = value == 1;
    auto tween = juggler.tween(_barMask, last ? 0.1 : duration);
    tween->animate("width", last ? fillWidth() : fillWidth() * value);
    tween->onUpdate([this] { applyMask(); });
    if (last) {
        tween->onComplete([this] {
            // The clip takes the final width before listeners hear of completion, since they may
            // destroy the view.
            applyMask();
            dispatchEventWith(platform::events::Event::COMPLETE);
        });
    } else {
        tween->onComplete([this] { applyMask(); });
    }
}

void ApplicationPreloaderView::showError(const std::string& text) {
    if (!_errorText.empty()) _errorText += "\n";
    _errorText += text;
    const auto& stage = zintaro::gameplay::board::utils::GameProperties::StageDimensions;
    // Keeps the field from getting a zero size when a failure arrives with no stage size set.
    const float w = float(std::max(1.0, stage.x)), h = float(std::max(1.0, stage.y));
    if (!_errorField) {
        _errorField = std::make_shared<platform::scene::TextField>(w * 0.9f, h * 0.2f, "", "Verdana",
                                                                  12.0f * float(_texturesSetFactor), 0xFF6060, true);
        _errorField->setAutoScale(true);
        _errorField->setVAlign("top");
        _errorField->setPosition(w * 0.05f, h * 0.75f);
        _errorField->setName("bootError");
        addChild(_errorField);
    }
    _errorField->setText(_errorText);
}

void ApplicationPreloaderView::destroy() {
    // Must come first: a tween update after the resets below would work on released parts.
    if (_barMask) platform::tween::Juggler::main().killTweensOf(_barMask.get());
    for (const auto& child : {_background, _barFillBack, std::shared_ptr<platform::scene::DisplayObject>(_fillClip)})
        if (child) child->removeFromParent();
    if (_barFill) _barFill->removeFromParent();
    // The boot images' textures were made for this view alone: they go with it
    // (the background is a full-screen picture, 8 MB at the larger set).
    for (auto* image : {&_background, &_barFillBack, &_barFill}) {
        // The cast gives null for a fallback quad and for an image already reset, so those have no
        // texture to dispose and a second destroy() passes through.
        if (auto* picture = dynamic_cast<platform::scene::Image*>(image->get())) picture->texture()->dispose();
        image->reset();
    }
    _fillClip.reset();
    _barMask.reset();
}

}  // namespace core::app::preloader

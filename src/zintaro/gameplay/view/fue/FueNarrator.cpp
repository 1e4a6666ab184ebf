/*
 * Runs the tutorial's speech bubble from building through pop-in to removal. initialize() must
 * come first, since the calls that show text or a picture return at once while their display
 * objects are missing. setSpeechTextAt() lays the text out, narrows its box, measures the glyphs
 * and then sizes the bubble from them, so those steps depend on their order. closeAndDestroy()
 * animates the bubble away and leaves the clean-up to destroy(), after which the show calls do
 * nothing.
 */
#include "zintaro/gameplay/view/fue/FueNarrator.h"

#include <algorithm>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "core/ui/guiSystem/IGuiBuilder.h"
#include "platform/log/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::gameplay::view::fue {

using ::core::ui::components::textfield::QovTextField;
using platform::tween::Ease;
using platform::tween::Juggler;

namespace {
constexpr std::string_view LOG = "tutorial";
constexpr auto mri = &game::settings::AssetsList::mri;
}

FueNarrator::FueNarrator() { setName("narrator"); }

FueNarrator::~FueNarrator() = default;

void FueNarrator::initialize(::core::app::IApplicationContext* context) {
    // The bubble doubles as the mark that building is done, so a second call doesn't add a second
    // set of children.
    if (_speechBubble) return;
    _tm = context ? context->getRealization<::core::assets::textureManager::ITextureManager>() : nullptr;
    // Children draw in the order they are added: picture layer, bubble, text. Adding the layer now
    // keeps a picture shown later beneath the bubble.
    _pictureLayer = std::make_shared<platform::scene::Sprite>();
    _pictureLayer->setTouchable(false);
    addChild(_pictureLayer);

    _speechBubble = std::make_shared<platform::scene::Sprite>();
    ::core::ui::guiSystem::ControlDictionary unused;
    std::string error;
    if (!context) {
        platform::log::error(LOG, std::string("no application context to build the speech bubble ") + LAYOUT + " with");
    } else if (!::core::ui::guiSystem::GuiLayout::build(*context, LAYOUT, *_speechBubble, unused,
                                                        float(game::settings::AssetsList::resolutionIndex), &error)) {
        platform::log::error(LOG, "the speech bubble has no frame: " + error);
    }
    // Puts the pivot at the frame's centre, so that the bubble is placed by its centre and grows
    // evenly to both sides. A frame from x = -10 with width 200 gets pivot x = 90.
    const auto frame = _speechBubble->getBounds(_speechBubble.get());
    _speechBubble->setPivotX(frame.x + frame.width / 2);
    _speechBubble->setPivotY(frame.y + frame.height / 2);
    addChild(_speechBubble);

    // Returning here leaves _speechText null, which is why the later code tests it before each
    // use; the bubble still works at its minimum size.
    if (!QovTextField::getBitmapFont(FONT)) {
        platform::log::error(LOG, std::string("the bitmap font \"") + FONT + "\" is not registered; the bubble shows no text");
        return;
    }
    _speechText = std::make_shared<QovTextField>(mri(MAX_TEXT_WIDTH), mri(TEXT_HEIGHT), "", FONT, mri(FONT_SIZE), 0xFFFFFF);
    _speechText->setHAlign("center");
    _speechText->setVAlign("center");
    // The pivot is taken from the box at its full width and is not recomputed when fitTextWidth()
    // narrows the box.
    _speechText->alignPivot("center", "center");
    _speechText->setTouchable(false);
    addChild(_speechText);
}

std::optional<platform::scene::Rectangle> FueNarrator::glyphs(QovTextField* field) {
    if (!field || !QovTextField::getBitmapFont(field->fontName())) return std::nullopt;
    return field->textBounds();
}

void FueNarrator::setSpeechTextAt(float x, float y, const std::string& text, double delay) {
    if (_destroyed || !_speechBubble) return;
    setVisible(true);
    _speechBubble->setVisible(true);
    // The base is stored apart from the field's own x because the width fit shifts the field; the
    // next text must start from the unshifted place.
    if (x > 0) {
        _speechBubble->setX(x);
        _textBaseX = x;
    }
    if (y > 0) {
        _speechBubble->setY(y);
        _textY = y + mri(TEXT_DROP);
    }
    _text = text;
    auto& juggler = Juggler::main();
    if (_speechText) {
        _speechText->setVisible(true);
        // Undoes the shift an earlier text may have left, before the new text is fitted.
        _speechText->setPosition(_textBaseX, _textY);
        _speechText->setText(text);
        fitTextWidth();
    }
    // Ends a pop-in still running, which would otherwise go on writing alpha, scale and size over
    // the values set below.
    stopTweens();
    if (_speechText) {
        _speechText->setAlpha(0);
        _speechText->setScale(POP_START_SCALE);
        juggler.tween(_speechText, POP_TIME, Ease::BACK_OUT)
            ->setDelay(delay + POP_DELAY)
            .animate("alpha", 1)
            .animate("scale", 1);
    }

    // At texture-set index 1, glyphs of 300 x 100 give w = 420 and h = 140; their ratio of 3
    // exceeds 2.5, so h becomes 168 and the target height 168 x 1.2 = 201.6. Without glyphs the
    // minimums apply: 300 wide and 120 x 1.2 = 144 high.
    const auto bounds = glyphs(_speechText.get()).value_or(platform::scene::Rectangle{});
    double w = std::max(double(bounds.width) * BUBBLE_GROWTH, double(mri(MIN_BUBBLE_WIDTH)));
    double h = std::max(double(bounds.height) * BUBBLE_GROWTH, double(mri(MIN_BUBBLE_HEIGHT)));
    if (w / h > MAX_ASPECT) h = w / MAX_ASPECT;
    _targetWidth = float(w);
    _targetHeight = float(h * BUBBLE_HEIGHT_FACTOR);
    _speechBubble->setAlpha(0);
    juggler.tween(_speechBubble, POP_TIME, Ease::BACK_OUT)
        ->setDelay(delay + POP_DELAY)
        .animate("alpha", 1)
        .animate("width", _targetWidth)
        .animate("height", _targetHeight);
}

// Looks for the narrowest box that needs no extra line, so that the last line isn't left much
// shorter than the others. The factors run from small to large and the first that fits wins. Needs
// the text already set, as it compares laid-out glyphs.
void FueNarrator::fitTextWidth() {
    auto* field = _speechText.get();
    field->setWidth(mri(MAX_TEXT_WIDTH));
    const auto full = glyphs(field);
    if (!full) return;
    for (double factor : WIDTH_TRIALS) {
        field->setWidth(float(mri(MAX_TEXT_WIDTH) * factor));
        const auto trial = glyphs(field);
        // Narrower by more than rounding: centring the same lines in a narrower box moves them by fractions.
        if (trial && trial->height < full->height + 1 && trial->width < full->width - WIDTH_TOLERANCE) {
            _fitFactor = factor;
            // The pivot still sits at the middle of the full box, so a narrower box would hang to
            // the left. At index 1 and factor 0.6 the box is 216 wide with its centre at 108
            // instead of 180; moving it by 360 x 0.4 x 0.5 = 72 centres it again.
            field->setX(_textBaseX + float(mri(MAX_TEXT_WIDTH) * (1 - factor) * 0.5));
            return;
        }
    }
    // No trial helped, as with one short line whose glyphs are equally wide in any box, so the
    // full width returns.
    _fitFactor = 1;
    field->setWidth(mri(MAX_TEXT_WIDTH));
}

void FueNarrator::showBodyAt(float x, float y, const std::string& name, float scale, float rotation) {
    if (_destroyed || !_pictureLayer) return;
    setVisible(true);
    // The old picture goes before the new texture is looked up, so a name that isn't found leaves
    // no picture rather than the wrong one.
    if (_picture) {
        _picture->removeFromParent(true);
        _picture.reset();
        _pictureName.clear();
    }
    auto texture = _tm ? _tm->getTextureInAtlas(PICTURE_PREFIX + name) : nullptr;
    if (!texture) {
        platform::log::error(LOG, "the narrator picture \"" + std::string(PICTURE_PREFIX) + name + "\" is in no loaded atlas; none is shown");
        return;
    }
    _picture = std::make_shared<platform::scene::Image>(texture);
    _pictureName = name;
    _picture->alignPivotToCentre();
    _picture->setPosition(x, y);
    _picture->setScale(scale);
    _picture->setRotation(rotation);
    _picture->setTouchable(false);
    _pictureLayer->addChild(_picture);
}

void FueNarrator::stopTweens() {
    auto& juggler = Juggler::main();
    if (_speechBubble) juggler.killTweensOf(_speechBubble.get());
    if (_speechText) juggler.killTweensOf(_speechText.get());
}

// Repeated calls during the animation are ignored. A narrator that was never initialized has
// nothing to animate and is removed at once.
void FueNarrator::closeAndDestroy() {
    if (_destroyed || _closing) return;
    if (!_speechBubble) {
        destroy();
        removeFromParent(true);
        return;
    }
    _closing = true;
    stopTweens();
    auto& juggler = Juggler::main();
    // The callback holds only a weak pointer, so the tween doesn't keep the narrator alive; if it
    // is gone or disposed by then, the callback does nothing.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    juggler.tween(_speechBubble, CLOSE_TIME, Ease::BACK_OUT)
        ->animate("alpha", 0)
        .animate("width", 0)
        .animate("height", 0)
        .onComplete([self] {
            auto narrator = std::static_pointer_cast<FueNarrator>(self.lock());
            if (!narrator || narrator->isDisposed()) return;
            narrator->destroy();
            narrator->removeFromParent(true);
        });
    if (_speechText) juggler.tween(_speechText, CLOSE_TIME, Ease::BACK_OUT)->animate("alpha", 0).animate("scale", 0);
}

// Safe to call twice, as the flag is set first. The tweens are stopped while the objects still
// exist, because stopTweens() finds them through these pointers. The narrator itself stays in its
// parent; closeAndDestroy() removes it separately.
void FueNarrator::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    stopTweens();
    if (_picture) _picture->removeFromParent(true);
    if (_pictureLayer) _pictureLayer->removeFromParent(true);
    if (_speechBubble) _speechBubble->removeFromParent(true);
    if (_speechText) _speechText->removeFromParent(true);
    _picture.reset();
    _pictureLayer.reset();
    _speechBubble.reset();
    _speechText.reset();
    _tm = nullptr;
}

}  // namespace zintaro::gameplay::view::fue

/*
 * Turns the current score into the width of a bar and lights three stars along it. initialize()
 * builds the parts, subscribes to the score aggregator and calls levelStart(), which reads the
 * thresholds and places the stars. After that, each score event retargets the fill tween and sends
 * newly reached stars to popStar(). The third threshold is the scale for everything: it is the
 * full bar, and the other two stars sit in proportion to it. The _active flag guards the division
 * by that threshold.
 */
#include "zintaro/gameplay/view/gui/ScoreMeter.h"

#include <algorithm>

#include "core/assets/textureManager/ITextureManager.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"

namespace zintaro::gameplay::view::gui {

using ::zintaro::gameplay::board::events::GameEvent;
using platform::tween::Ease;
using platform::tween::Juggler;

namespace {
constexpr float BACK_X = -8, FILL_X = 2, FILL_Y = -1, STAR_Y = 3;

std::shared_ptr<platform::scene::Image> leftCentred(::core::assets::textureManager::ITextureManager* tm,
                                                    const char* region) {
    auto image = board::tiles::BaseTileView::regionImage(tm, region);
    if (image) {
        // A pivot on the left edge at half height keeps that edge fixed while the width changes,
        // so the bar grows to the right.
        image->setPivotX(0);
        image->setPivotY(image->texture()->frameHeight() / 2);
    }
    return image;
}
}  // namespace

ScoreMeter::ScoreMeter(::core::assets::textureManager::ITextureManager* textures) : _tm(textures) {
    setTouchable(false);
}

ScoreMeter::~ScoreMeter() {
    auto& clock = Juggler::main();
    if (_fill) clock.killTweensOf(_fill.get());
    // The star bursts are delayed calls owned by the meter, so they are dropped by its identity
    // and not through a child.
    clock.killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
    stopListening();
}

void ScoreMeter::initialize() {
    // Brings star art drawn for a higher resolution back to design size: index 2 gives a scale of
    // 0.5.
    _starScale = 1.0f / float(game::settings::AssetsList::resolutionIndex);
    _bar = std::make_shared<platform::scene::Sprite>();
    _back = leftCentred(_tm, "bar_back");
    if (_back) {
        _back->setX(BACK_X);
        _back->setWidth(float(BAR_WIDTH_FULL * 1.05));
        _back->setHeight(float(BAR_HEIGHT * 2.2));
        _bar->addChild(_back);
    }
    _fill = std::make_shared<platform::scene::Sprite>();
    _fill->setPosition(FILL_X, FILL_Y);
    _fillImage = leftCentred(_tm, "xp_barfull");
    if (_fillImage) {
        // The image goes in before the height is set, because an empty sprite has no height to
        // scale from.
        _fill->addChild(_fillImage);
        _fill->setHeight(float(BAR_HEIGHT * 0.5));
    }
    _bar->addChild(_fill);
    setFillWidth(BAR_WIDTH_FULL);
    for (size_t i = 0; i < 3; ++i) {
        // The grey star is added before the lit one at each mark, so the lit star covers it once
        // visible.
        for (auto* star : {&_emptyStars[i], &_filledStars[i]}) {
            *star = board::tiles::BaseTileView::regionImage(_tm, star == &_emptyStars[i] ? "grey_star" : "star");
            if (!*star) continue;
            (*star)->alignPivotToCentre();
            (*star)->setY(STAR_Y);
            (*star)->setScale(_starScale);
            _bar->addChild(*star);
        }
    }
    addChild(_bar);
    _scoreAggregator = &game::settings::DataAccessor::instance().scoreAggregator();
    _scoreAggregator->addEventListener(GameEvent::SCORE_CHANGED, this, &ScoreMeter::onScoreChanged);
    // Comes last because it positions the stars and resets the fill built above.
    levelStart();
}

void ScoreMeter::setFillWidth(double w) {
    // Stored even when the art is missing, since the score tween reads its starting value from
    // here.
    _fillWidth = w;
    if (!_fill || !_fillImage) return;
    const float natural = _fillImage->texture()->frameWidth();
    // The width is set through the scale: art 107 wide needs a scale of 4 to fill 428. Art without
    // a width gets 0 in place of a division by zero.
    _fill->setScaleX(natural > 0 ? float(w / natural) : 0);
}

void ScoreMeter::levelStart() {
    _thresholds.clear();
    auto* levels = game::settings::DataAccessor::instance().levelSystem();
    if (auto* level = levels ? levels->getCurrentLevel() : nullptr) _thresholds = level->starsData().getCurrentStarThresholds();
    // The size test has to come first, as it protects the access to the third element.
    _active = _thresholds.size() >= 3 && _thresholds[2] > 0;
    setVisible(_active);
    if (!_active) return;
    for (size_t i = 0; i < 3; ++i) {
        // Thresholds of 1000, 2000 and 4000 put the first star at 0.25 * 428 + 2 = 109 and the
        // third at 430, the right end of the fill.
        const float x = float(double(_thresholds[i]) / double(_thresholds[2]) * BAR_WIDTH_FULL + FILL_X);
        if (_emptyStars[i]) {
            _emptyStars[i]->setX(x);
            _emptyStars[i]->setVisible(true);
        }
        if (_filledStars[i]) {
            _filledStars[i]->setX(x);
            _filledStars[i]->setVisible(false);
        }
        _reached[i] = false;
    }
    setFillWidth(0);
}

void ScoreMeter::onScoreChanged(platform::events::Event&) {
    if (!_active || !_scoreAggregator || isDisposed()) return;
    const double score = _scoreAggregator->score();
    auto& clock = Juggler::main();
    // Without this, an earlier tween would go on writing the width alongside the new one.
    clock.killTweensOf(_fill.get());
    // With a third threshold of 4000, a score of 1000 aims at 107, and 5000 is capped at 428.
    const double target = std::min(1.0, score / double(_thresholds[2])) * BAR_WIDTH_FULL;
    clock.tween(_fill, FILL_TIME)->animate([this] { return _fillWidth; }, [this](double w) { setFillWidth(w); }, target);
    for (int i = 0; i < 3; ++i) {
        // One large gain can light several stars in the same pass. A star stays reached if the
        // score later drops, so it pops once per level start.
        if (_reached[size_t(i)] || score < double(_thresholds[size_t(i)])) continue;
        _reached[size_t(i)] = true;
        popStar(i);
    }
}

platform::scene::Point ScoreMeter::burstPoint(int i) const {
    // The empty star stands in when the lit art is missing, as both share the same mark.
    const auto* star = _filledStars[size_t(i)] ? _filledStars[size_t(i)].get() : _emptyStars[size_t(i)].get();
    const float sx = star ? star->x() : 0, sy = star ? star->y() : STAR_Y;
    // Plain offsets are added up, which holds while the meter and its bar are unscaled.
    const float bx = _bar ? _bar->x() : 0, by = _bar ? _bar->y() : 0;
    return {x() + bx + sx, y() + by + sy};
}

void ScoreMeter::popStar(int i) {
    auto& star = _filledStars[size_t(i)];
    auto& clock = Juggler::main();
    if (star) {
        clock.killTweensOf(star.get());
        star->setVisible(true);
        star->setAlpha(0);
        // The star drops in from four times its final size while it fades in.
        star->setScale(_starScale * 4);
        clock.tween(star, STAR_POP_TIME, Ease::BOUNCE_OUT)
            ->animate("alpha", 1)
            .animate("scaleX", _starScale)
            .animate("scaleY", _starScale);
    }
    // The burst starts on the next frame; a meter destroyed by then cancels it.
    const auto point = burstPoint(i);
    // Each star has its own key, 1 to 3, so stars reached by the same score event keep separate
    // bursts. The callback holds only the computed point and never touches the meter.
    auto key = platform::events::ListenerKey::of(platform::tween::TweenTarget::identityOf(this), uint64_t(i + 1));
    clock.delayedCall(0, key, [point] {
        if (auto* effects = effects::EffectsManager::current()) effects->createStarsEffect(point.x, point.y);
    });
}

void ScoreMeter::stopListening() {
    if (_scoreAggregator) _scoreAggregator->removeEventListener(GameEvent::SCORE_CHANGED, this, &ScoreMeter::onScoreChanged);
    // Clearing the pointer makes later calls do nothing and stops onScoreChanged() at its guard.
    _scoreAggregator = nullptr;
}

void ScoreMeter::destroy() {
    auto& clock = Juggler::main();
    if (_fill) clock.killTweensOf(_fill.get());
    clock.killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
    stopListening();
    if (_bar) _bar->removeFromParent(true);
    _bar.reset();
    _fill.reset();
    _back.reset();
    _fillImage.reset();
    _emptyStars = {};
    _filledStars = {};
    _tm = nullptr;
    // The thresholds are kept, so this flag is what marks the meter as out of use.
    _active = false;
    if (!isDisposed()) {
        removeFromParent();
        dispose();
    }
}

void ScoreMeter::dispose() {
    if (isDisposed()) return;
    auto& clock = Juggler::main();
    if (_fill) clock.killTweensOf(_fill.get());
    clock.killDelayedCallsOf(platform::tween::TweenTarget::identityOf(this));
    stopListening();
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::gui

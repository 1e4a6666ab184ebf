/*
 * Builds the won-level box in one pass and then lets the main juggler drive it. The score and star
 * thresholds are read once from DataAccessor, the layout fills _controls, and all later lookups by
 * name go through that dictionary and accept a missing control. Star tweens and delayed calls
 * capture this, so they are kept in _tweens and _calls for stop() to kill; both dispose() and the
 * destructor call it. Button taps are passed on as events of the box itself, while the end of the
 * star show is announced on the bus.
 */
#include "zintaro/game/panels/LevelCompleteContent.h"

#include <algorithm>

#include "core/app/IApplicationContext.h"
#include "core/common/util/StringUtility.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/panels/BoxText.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/MusicNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"

namespace zintaro::game::panels {

using ::core::ui::components::textfield::QovTextField;
using gameplay::core::GuiEvent;
using gameplay::view::gui::HudSpace;
using platform::events::Event;
using platform::tween::Ease;
using platform::tween::Juggler;
using settings::DataAccessor;

namespace {
constexpr std::string_view LOG = "panels";
// Design units (the box is built at mri() of them).
constexpr double CONTENT_WIDTH = 434;  // when the layout has no plate to centre on
// The replay label gets 8 units less width than its button and is the only one of the three asked
// to fit.
constexpr double LABEL_SIZE = 19.2, REPLAY_NARROWER = 8;
// Each Y is the top of a field whose text is aligned to the top, so the heights are only room for
// the text. The caption's field ends at 228 + 44 = 272, 2 units below the top of the score's.
constexpr double HEADER_Y = 34, HEADER_HEIGHT = 60, HEADER_SIZE = 30;
constexpr double CAPTION_Y = 228, CAPTION_HEIGHT = 44, CAPTION_SIZE = 30;
constexpr double SCORE_Y = 270, SCORE_HEIGHT = 64, SCORE_SIZE = 42;
// Not scaled by the texture set: Menu and Replay move right by half of Next plus this.
constexpr float LAST_LEVEL_SHIFT = 10;
constexpr float STAR_START_SCALE = 2;
}  // namespace

LevelCompleteContent::LevelCompleteContent(::core::app::IApplicationContext& context)
    : _context(context),
      _eventBus(context.getRealization<::core::eventbus::IQovEventBus>()),
      _soundManager(context.getRealization<::core::sounds::ISoundManager>()) {
    setName("levelCompleteContent");
    auto& data = DataAccessor::instance();
    // A snapshot: the text and the stars both use this value, so they agree even if the aggregator
    // changes later.
    _score = data.scoreAggregator().score();
    // Without level info the thresholds stay empty; earns() is then false for each star and the
    // box takes the no-star path in step 7.
    if (auto* info = data.getCurrentLevelInfo(); info && info->params)
        _thresholds = info->params->starsData().getCurrentStarThresholds();
    // Held weakly, so an open box does not keep the level's effects alive.
    if (auto* effects = gameplay::view::effects::EffectsManager::current(); effects && !effects->isDisposed())
        _effects = effects->weak();

    // 1. The layout, its buttons wired.
    _layout = std::make_shared<platform::scene::Sprite>();
    addChild(_layout);
    std::string error;
    // A failed build is logged and the constructor goes on; whatever is absent from _controls is
    // skipped below.
    if (!::core::ui::guiSystem::GuiLayout::build(context, LAYOUT, *_layout, _controls,
                                                 float(settings::AssetsList::resolutionIndex), &error))
        platform::log::error(LOG, "level-complete box: " + error);
    listenToButtons(true);

    // 2. Labels on the buttons.
    addLabel("nextBtn", "next", 0, false);
    addLabel("replayBtn", "replay", REPLAY_NARROWER, true);
    addLabel("menuBtn", "menu", 0, false);

    // 3. The catalogue's last level has no Next.
    const auto* levels = data.levelSystem();
    const int count = levels ? int(levels->levels().size()) : 0;
    // Levels count from 0, so with 10 levels the last is 9. Hiding Next leaves a gap, and the
    // other two move right to balance the row: a Next 120 pixels wide gives a shift of 60 + 10 =
    // 70.
    if (auto* next = nextButton(); next && data.currentLevel() == count - 1) {
        next->setVisible(false);
        const float shift = next->width() / 2 + LAST_LEVEL_SHIFT;
        for (auto* b : {menuButton(), replayButton()})
            if (b) b->setX(b->x() + shift);
    }

    // 4. The empty slots stay; the earned stars wait unseen, scaling about their centres.
    for (int i = 1; i <= STARS; ++i) {
        auto find = [&](const std::string& name) -> std::shared_ptr<platform::scene::DisplayObject> {
            auto it = _controls.find(name);
            return it == _controls.end() ? nullptr : it->second;
        };
        // Pushed even when null, so that index i - 1 stays star i in both vectors.
        _emptyStars.push_back(find("mcStarDisable" + std::to_string(i)));
        auto star = find("mcStarEnabled" + std::to_string(i));
        if (star) {
            // Moves the pivot to the middle without moving the picture: the position is shifted by
            // the same amount, times the scale. A star at x = 100 with local bounds 0 to 40 and
            // scale 1 gets pivot 20 and x = 120. Without this the pop would grow out of a corner.
            const auto b = star->getBounds(star.get());
            const float sx = star->scaleX(), sy = star->scaleY();
            star->setPivotX(b.x + b.width / 2);
            star->setPivotY(b.y + b.height / 2);
            star->setX(star->x() + (b.x + b.width / 2) * sx);
            star->setY(star->y() + (b.y + b.height / 2) * sy);
            star->setAlpha(0);
        }
        _earnedStars.push_back(star);
    }

    // 5, 6. Header and score, centred on the plate.
    auto plate = _controls.find("instance1");
    // The fields keep their default x and centre their text over this width, so it must match the
    // plate for the text to sit in its middle.
    const float width = plate != _controls.end() ? plate->second->width() : HudSpace::mri(CONTENT_WIDTH);
    auto text = [&](double y, double height, const std::string& value, const char* font, double size) {
        auto field = std::make_shared<QovTextField>(width, HudSpace::mri(height), value, font, HudSpace::mri(size));
        field->setHAlign("center");
        field->setVAlign("top");
        field->setTouchable(false);
        field->setY(HudSpace::mri(y));
        addChild(field);
        return field;
    };
    _header = text(HEADER_Y, HEADER_HEIGHT, HEADER, HEADER_FONT, HEADER_SIZE);
    _scoreCaption = text(CAPTION_Y, CAPTION_HEIGHT, BoxText::localized(context, "finalScore"), FONT, CAPTION_SIZE);
    _scoreValue = text(SCORE_Y, SCORE_HEIGHT, ::core::common::util::StringUtility::addCommas(_score), FONT, SCORE_SIZE);

    // 7. The stars, timed from now.
    auto& clock = Juggler::main();
    // Delayed calls are keyed by this box and a number: 0 for the no-star ending, i for the burst
    // of star i. The keys stay distinct within the box.
    const void* self = platform::tween::TweenTarget::identityOf(this);
    // The highest star that is both earned and present in the layout. The completion hangs on that
    // star's tween, so it must be known before the loop. With thresholds 1000, 2000, 3000 and a
    // score of 2500 it is 2.
    int last = 0;
    for (int i = 1; i <= STARS; ++i)
        if (earns(_score, _thresholds, i) && _earnedStars[size_t(i - 1)]) last = i;
    // With nothing to animate the completion is still sent, after STARS_DELAY and not from inside
    // the constructor, so a listener added after the box is built still hears it.
    if (last == 0) {
        _calls.push_back(clock.delayedCall(STARS_DELAY, platform::events::ListenerKey::of(self, 0), [this] { starsDone(); }));
    }
    for (int i = 1; i <= last; ++i) {
        const auto& star = _earnedStars[size_t(i - 1)];
        if (!star || !earns(_score, _thresholds, i)) continue;
        // Set now, while the star is still transparent, so the pop runs from double size down to
        // 1.
        star->setScale(STAR_START_SCALE);
        // Starts at 1.2, 1.6 and 2.0 s for the three stars. Each pop lasts 0.5 s and so overlaps
        // the next by 0.1 s; bursts come at 1.3, 1.7 and 2.1 s, and with three stars the
        // completion follows at 2.5 s.
        const double start = STARS_DELAY + STAR_STEP * i;
        auto tween = clock.tween(star, STAR_TIME, Ease::BOUNCE_OUT);
        tween->setDelay(start).animate("scaleX", 1).animate("scaleY", 1).animate("alpha", 1);
        if (i == last) tween->onComplete([this] { starsDone(); });
        _tweens.push_back(tween);
        _calls.push_back(clock.delayedCall(start + BURST_DELAY, platform::events::ListenerKey::of(self, uint64_t(i)),
                                           [this, i] { starShown(i); }));
    }

    // 8. Shown at design size.
    setScale(1 / float(settings::AssetsList::resolutionIndex));

    // 9. The fanfare instead of the music.
    if (_soundManager) {
        _soundManager->stopSound(std::string(settings::MusicNames::BACKGROUND));
        _soundManager->playSound(FANFARE);
    }
}

// Covers a box destroyed without dispose(): pending callbacks hold a raw this and must not outlive
// it. After dispose() the lists are empty and this does nothing.
LevelCompleteContent::~LevelCompleteContent() { stop(); }

// Reaching a threshold exactly is enough. The range tests come first, so star 0, or star 3 of a
// level with two thresholds, gives false instead of reading outside the vector.
bool LevelCompleteContent::earns(double score, const std::vector<int32_t>& thresholds, int star) {
    return star >= 1 && size_t(star) <= thresholds.size() && score >= thresholds[size_t(star - 1)];
}

::core::ui::guiSystem::Control* LevelCompleteContent::control(std::string_view name) const {
    auto it = _controls.find(name);
    return it == _controls.end() ? nullptr : it->second.get();
}

// The narrower amount is in design units and is converted here, while the button's bounds are
// already in texture pixels.
void LevelCompleteContent::addLabel(std::string_view button, const char* stringId, double narrower, bool fit) {
    auto* b = control(button);
    if (!b) return;
    // The button's own size: the label is its child and scales with it.
    const auto local = b->getBounds(b);
    _labels.push_back(BoxText::labelOn(*b, BoxText::localized(_context, stringId), FONT,
                                       local.width - HudSpace::mri(narrower), local.height, HudSpace::mri(LABEL_SIZE), fit,
                                       std::string(button) + "Label"));
}

QovTextField* LevelCompleteContent::label(std::string_view button) const {
    for (const auto& l : _labels)
        if (l->name() == std::string(button) + "Label") return l.get();
    return nullptr;
}

// Stars are numbered from 1 for callers and from 0 in the vector. Null means out of range, missing
// from the layout, or already disposed.
platform::scene::DisplayObject* LevelCompleteContent::earnedStar(int star) const {
    return star >= 1 && star <= int(_earnedStars.size()) ? _earnedStars[size_t(star - 1)].get() : nullptr;
}

platform::scene::DisplayObject* LevelCompleteContent::emptyStar(int star) const {
    return star >= 1 && star <= int(_emptyStars.size()) ? _emptyStars[size_t(star - 1)].get() : nullptr;
}

// Locks each weak handle, so bursts that have ended and been freed drop out of the result; the
// caller's copies keep the others alive for as long as it holds them.
std::vector<std::shared_ptr<platform::particles::ParticleSystem>> LevelCompleteContent::bursts() const {
    std::vector<std::shared_ptr<platform::particles::ParticleSystem>> running;
    for (const auto& w : _bursts)
        if (auto s = w.lock(); s && !s->isDisposed()) running.push_back(s);
    return running;
}

// Adds or removes all three tap listeners from one table, so both directions name the same
// handlers. The _listening flag makes a repeated call harmless. Removal looks the buttons up in
// _controls, so it has to run before that is cleared.
void LevelCompleteContent::listenToButtons(bool on) {
    if (on == _listening) return;
    _listening = on;
    struct Wire {
        const char* name;
        void (LevelCompleteContent::*handler)(Event&);
    };
    for (const Wire& w : {Wire{"menuBtn", &LevelCompleteContent::onMenu}, Wire{"replayBtn", &LevelCompleteContent::onReplay},
                          Wire{"nextBtn", &LevelCompleteContent::onNext}}) {
        auto* b = control(w.name);
        if (!b) {
            if (on) platform::log::error(LOG, std::string("level-complete box: the layout has no \"") + w.name + "\"");
            continue;
        }
        if (on) b->addEventListener(Event::TRIGGERED, this, w.handler);
        else b->removeEventListener(Event::TRIGGERED, this, w.handler);
    }
}

void LevelCompleteContent::onMenu(Event&) { tapped(GuiEvent::GAMEEND_MENU_CLICKED); }
void LevelCompleteContent::onReplay(Event&) { tapped(GuiEvent::GAMEEND_REPLAY_CLICKED); }
void LevelCompleteContent::onNext(Event&) { tapped(GuiEvent::GAMEEND_NEXT_LEVEL_CLICKED); }

// The dispatch comes last because a listener may close the box in response; nothing after it may
// touch members.
void LevelCompleteContent::tapped(std::string_view type) {
    if (isDisposed()) return;
    if (_soundManager) _soundManager->playSound(CLICK_SOUND);
    dispatchEventWith(type);
}

// Runs 0.1 s into the star's pop. The pivot is the star's middle, so its x and y give the burst's
// centre. The sound, "GainStar1" to "GainStar3", plays even when no effects layer is left to show
// a burst.
void LevelCompleteContent::starShown(int star) {
    if (isDisposed()) return;
    auto effects = _effects.lock();
    const auto& image = _earnedStars[size_t(star - 1)];
    if (effects && !effects->isDisposed() && image) {
        if (auto burst = HudSpace::starsIn(*effects, *this, image->x(), image->y())) _bursts.push_back(burst);
    }
    if (_soundManager) _soundManager->playSound("GainStar" + std::to_string(star));
}

void LevelCompleteContent::starsDone() {
    if (isDisposed()) return;
    if (_eventBus)
        _eventBus->dispatchSceneEventWith(gameplay::board::events::GameEvent::GAMEEND_STARS_ANIMATION_COMPLETED);
}

// Kills the animations first so that no new burst can start, then clears up those already running.
// Clearing the lists makes a second call do nothing, which dispose() followed by the destructor
// relies on.
void LevelCompleteContent::stop() {
    for (auto& t : _tweens) t->kill();
    for (auto& c : _calls) c->kill();
    _tweens.clear();
    _calls.clear();
    // Bursts still running go back to their effects layer while it stands;
    // a disposed layer has taken its bursts down already.
    auto effects = _effects.lock();
    for (auto& w : _bursts) {
        auto burst = w.lock();
        if (!burst || burst->isDisposed()) continue;
        if (effects && !effects->isDisposed() && effects->particles()) effects->particles()->releaseSystem(burst.get());
        else burst->removeFromParent(true);
    }
    _bursts.clear();
}

// The order matters: timers stop first, while _effects can still take the bursts back; the labels
// leave before the layout whose buttons carry them; the listeners go while _controls can still
// find the buttons.
void LevelCompleteContent::dispose() {
    if (isDisposed()) return;
    stop();
    _effects.reset();
    for (auto& l : _labels) l->removeFromParent(true);
    _labels.clear();
    for (auto* t : {&_scoreValue, &_header, &_scoreCaption}) {
        if (*t) (*t)->removeFromParent(true);
        t->reset();
    }
    listenToButtons(false);
    if (_layout) _layout->removeFromParent(true);
    _layout.reset();
    _controls.clear();
    _emptyStars.clear();
    _earnedStars.clear();
    _eventBus = nullptr;
    _soundManager = nullptr;
    Sprite::dispose();
}

}  // namespace zintaro::game::panels

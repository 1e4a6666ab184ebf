/*
 * Plays the part of an ad service on the desktop, driven by outcomes and delays taken from the
 * hub. fetch() moves a tag from Empty through Fetching to Filled; show() uses a Filled tag up and
 * has lay() build the overlay in a later call. From there tick() counts down, and either the
 * countdown or close() leads to end(), which removes the overlay, sends the closing events and may
 * fetch the tag again. Both ad objects share one overlay, so one ad is on screen at a time, and a
 * session number ties delayed calls to the ad they were made for.
 */
#include "platform/native/AdMediation.h"

#include <algorithm>

#include "platform/data/Value.h"
#include "platform/log/Log.h"
#include "platform/native/Standins.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "platform/scene/TouchEvent.h"

namespace platform::native {
namespace {
constexpr const char* LOG = "standin";
using data::Value;

std::string tagText(const std::string& tag) { return tag.empty() ? std::string("(no tag)") : tag; }
}  // namespace

const std::array<std::string_view, 12>& AdMediation::kinds() {
    static const std::array<std::string_view, 12> all{DID_CLICK,      DID_FAIL,          DID_HIDE,         DID_SHOW,
                                                      FETCH_FAILED,   IS_AVAILABLE,      IS_COMPLETED,     IS_INCOMPLETED,
                                                      ON_AUDIO_FINISHED, ON_AUDIO_STARTED, ON_ERROR,        ON_LOADED};
    return all;
}

AdMediation::AdMediation(Standins& hub) : _hub(hub) {}

// An overlay still on the stage is detached, because its touch listener captures this object.
AdMediation::~AdMediation() {
    if (_overlay && _overlay->parent()) _overlay->parent()->removeChild(_overlay.get());
}

void AdMediation::start(const std::string&, int flags) {
    // Automatic fetching is on unless the flag bit is set, and a later start() replaces the
    // choice.
    _autoFetch = (flags & FLAG_DISABLE_AUTO_FETCH) == 0;
    _hub.record(NAME, std::string("start") + (_autoFetch ? "" : " disableAutoFetch"));
    _started = true;
}

void AdMediation::AdObject::send(std::string_view kind, const std::string& tag) {
    dispatchEventWith(kind, false, Value::map({{"text", tag}}));
}

void AdMediation::AdObject::setUserIdentifier(const std::string& id) {
    // The record names the call but leaves out the identifier.
    _owner._hub.record(NAME, std::string(name()) + ".setUserIdentifier");
    _userId = id;
}

void AdMediation::AdObject::fetch(const std::string& tag) {
    Standins& hub = _owner._hub;
    hub.record(NAME, std::string(name()) + ".fetch " + tagText(tag));
    Fill& fill = _fills[tag];
    // A tag that is being fetched or already holds an ad is left alone, so repeated calls cause no
    // extra events. A tag not seen before starts as Empty.
    if (fill != Fill::Empty) return;
    fill = Fill::Fetching;
    const StandinOutcome o = hub.outcome(NAME, "fetch");
    if (o.kind == StandinOutcome::Kind::Never) return;  // this tag never fills
    // A Delay outcome sets the wait for this one fetch; otherwise the script's number or the
    // default applies.
    const int64_t wait = o.kind == StandinOutcome::Kind::Delay
                             ? o.delayMs
                             : int64_t(hub.script().number(NAME, "fetchDelayMs", DEFAULT_FETCH_DELAY_MS));
    const bool ok = o.performed();
    const int times = o.kind == StandinOutcome::Kind::Duplicate ? 2 : 1;
    // The wait is at least 1 ms, so a scripted delay of 0 becomes 1.
    hub.later(
        [this, tag, ok, times] {
            // The state changes before the events go out, so an ON_LOADED handler that calls
            // show() finds the ad ready. A failed fetch returns the tag to Empty and can be tried
            // again.
            _fills[tag] = ok ? Fill::Filled : Fill::Empty;
            for (int i = 0; i < times; ++i) {
                if (ok) {
                    send(ON_LOADED, tag);
                    send(IS_AVAILABLE, tag);
                } else {
                    send(FETCH_FAILED, tag);
                }
            }
        },
        std::max<int64_t>(1, wait));
}

bool AdMediation::AdObject::isAvailable(const std::string& tag) {
    _owner._hub.record(NAME, std::string(name()) + ".isAvailable " + tagText(tag));
    auto it = _fills.find(tag);
    // The answer is the state before any automatic fetch below: an empty tag gives false now and
    // can give true once that fetch has filled it.
    const Fill fill = it == _fills.end() ? Fill::Empty : it->second;
    if (fill == Fill::Empty && _owner._started && _owner._autoFetch) fetch(tag);
    return fill == Fill::Filled;
}

void AdMediation::AdObject::show(const std::string& tag) {
    Standins& hub = _owner._hub;
    hub.record(NAME, std::string(name()) + ".show " + tagText(tag));
    // Refusals are reported through the hub's later(), not from within show(), so callers get
    // DID_FAIL the same way for each reason.
    auto failLater = [this, &hub, tag](std::string why) {
        log::info(LOG, std::string("the desktop ad service shows no ") + name() + " ad for " + tagText(tag) + ": " + why);
        hub.later([this, tag] { send(DID_FAIL, tag); });
    };
    if (!_owner._started) return failLater("the service was not started");
    if (_owner._overlay) return failLater("an ad is already on screen");
    auto it = _fills.find(tag);
    if (it == _fills.end() || it->second != Fill::Filled) {
        failLater("no ad is ready");
        // If the tag is already being fetched, this call is recorded but starts nothing new.
        if (_owner._autoFetch) fetch(tag);
        return;
    }
    const StandinOutcome o = hub.outcome(NAME, "show");
    // Returns before the tag is emptied, so a scripted failure leaves the ad ready for another
    // show().
    if (o.kind == StandinOutcome::Kind::Fail) return failLater(o.text);
    it->second = Fill::Empty;  // the ad is used up
    // The ad is gone from its tag, but no event follows and nothing is fetched here.
    if (o.kind == StandinOutcome::Kind::Never) return;
    // No overlay is laid in this case; a rewarded ad reports IS_INCOMPLETED between DID_SHOW and
    // DID_HIDE.
    if (o.kind == StandinOutcome::Kind::Cancel) {
        // Shown and closed by the player at once.
        hub.later([this, tag] {
            send(DID_SHOW, tag);
            if (_rewarded) send(IS_INCOMPLETED, tag);
            send(DID_HIDE, tag);
            if (_owner._autoFetch) fetch(tag);
        });
        return;
    }
    hub.later([this, tag] { _owner.lay(*this, tag); }, o.kind == StandinOutcome::Kind::Delay ? o.delayMs : 0);
}

void AdMediation::lay(AdObject& object, const std::string& tag) {
    scene::Stage* stage = _stageProvider ? _stageProvider() : nullptr;
    // Tested again because time has passed since show(): two shows made before the first overlay
    // is laid both get past the check there, and the second one fails here.
    if (!stage || _overlay) {
        log::info(LOG, std::string("the desktop ad service cannot show the ad for ") + tagText(tag) + ": " +
                           (stage ? "an ad is already on screen" : "there is no screen to show it on"));
        object.send(DID_FAIL, tag);
        return;
    }
    const float w = stage->stageWidth(), h = stage->stageHeight();
    _overlay = std::make_shared<scene::Sprite>();
    _overlay->setName("adOverlay");
    auto scrim = std::make_shared<scene::Quad>(w, h, 0x000000);
    scrim->setAlpha(0.85f);
    _overlay->addChild(scrim);

    // The panel is centred: on a 1000 x 500 stage it measures 840 x 310 and sits at (80, 95).
    const float bw = w * 0.84f, bh = h * 0.62f;
    auto body = std::make_shared<scene::Quad>(bw, bh, object.rewarded() ? 0x2E7D32 : 0x1565C0);
    body->setName("adBody");
    body->setVertexColor(2, object.rewarded() ? 0x1B5E20 : 0x0D47A1);
    body->setVertexColor(3, object.rewarded() ? 0x1B5E20 : 0x0D47A1);
    body->setPosition((w - bw) / 2, (h - bh) / 2);
    _overlay->addChild(body);

    auto title = std::make_shared<scene::TextField>(bw - 40, bh * 0.3f,
                                                    object.rewarded() ? "Rewarded ad" : "Advertisement");
    title->setFontSize(36);
    title->setColor(0xFFFFFF);
    title->setBold(true);
    // The texts take no touches, so a tap over them counts for the panel or close box beneath,
    // which is where the listener looks.
    title->setTouchable(false);
    title->setPosition(body->x() + 20, body->y() + bh * 0.2f);
    _overlay->addChild(title);
    auto caption = std::make_shared<scene::TextField>(
        bw - 40, bh * 0.3f,
        std::string(object.rewarded() ? "Watch to the end for your reward" : "Tap to learn more") + "\n" + tagText(tag));
    caption->setFontSize(20);
    caption->setColor(0xE0E0E0);
    caption->setTouchable(false);
    caption->setPosition(body->x() + 20, body->y() + bh * 0.5f);
    _overlay->addChild(caption);

    _secondsLeft = object.rewarded() ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
    _countdown = std::make_shared<scene::TextField>(w * 0.6f, 40, "");
    _countdown->setName("adCountdown");
    _countdown->setFontSize(20);
    _countdown->setColor(0xFFFFFF);
    _countdown->setHAlign("left");
    _countdown->setTouchable(false);
    _countdown->setPosition(16, 12);
    _overlay->addChild(_countdown);

    auto closeBox = std::make_shared<scene::Sprite>();
    closeBox->setName("adClose");
    auto closeBack = std::make_shared<scene::Quad>(56, 56, 0xFFFFFF);
    closeBox->addChild(closeBack);
    auto closeMark = std::make_shared<scene::TextField>(56, 56, "X");
    closeMark->setFontSize(30);
    closeMark->setBold(true);
    closeMark->setColor(0x202020);
    closeMark->setTouchable(false);
    closeBox->addChild(closeMark);
    closeBox->setPosition(w - 56 - 12, 8);
    _overlay->addChild(closeBox);

    // Raw pointers are enough here: the overlay that owns the listener also holds both nodes.
    scene::Quad* bodyRaw = body.get();
    scene::Sprite* closeRaw = closeBox.get();
    _overlay->addEventListener(scene::TouchEvent::TOUCH, [this, bodyRaw, closeRaw](events::Event& e) {
        // Acted on from the loop, not inside the overlay's own dispatch: closing disposes it.
        auto& touch = static_cast<scene::TouchEvent&>(e);
        // The session is noted at the tap and compared when the delayed call runs. If the ad has
        // ended by then, or another one is showing, the numbers differ and the tap is dropped.
        const uint64_t session = _showing.session;
        if (touch.getTouch(closeRaw, scene::TouchPhase::Ended))
            _hub.later([this, session] {
                if (_showing.session == session) close();
            });
        else if (touch.getTouch(bodyRaw, scene::TouchPhase::Ended))
            _hub.later([this, session] {
                if (_showing.session == session) click();
            });
    });
    stage->addChild(_overlay);

    // Set before the events below, so their handlers can already call click() or close(). Sessions
    // start at 1, which leaves 0 for no ad.
    _showing = Showing{&object, tag, ++_sessions};
    updateCountdown();
    log::info(LOG, std::string("the desktop ad service shows ") + (object.rewarded() ? "a rewarded" : "an interstitial") +
                       " ad for " + tagText(tag));
    object.send(DID_SHOW, tag);
    if (object.rewarded()) object.send(ON_AUDIO_STARTED, tag);
    // Read after the events: if a handler has closed the ad, this is 0 and the first tick stops at
    // its check.
    const uint64_t session = _showing.session;
    _hub.later([this, session] { tick(session); }, 1000);
}

void AdMediation::updateCountdown() {
    if (!_countdown || !_showing.object) return;
    _countdown->setText((_showing.object->rewarded() ? "Reward in " : "Ad closes in ") + std::to_string(_secondsLeft) +
                        " s");
}

// Runs once a second while its ad is up. An interstitial goes 5, 4, 3, 2, 1, 0 and ends on the
// fifth tick. Without the session check, a tick left over from a closed ad would speed up the
// countdown of the next one.
void AdMediation::tick(uint64_t session) {
    if (!_overlay || _showing.session != session) return;
    --_secondsLeft;
    updateCountdown();
    if (_secondsLeft <= 0) {
        end(true);
        return;
    }
    _hub.later([this, session] { tick(session); }, 1000);
}

// A click reports DID_CLICK and leaves the ad and its countdown running.
void AdMediation::click() {
    if (!_overlay || !_showing.object) return;
    _hub.record(NAME, std::string(_showing.object->name()) + ".click " + tagText(_showing.tag));
    _showing.object->send(DID_CLICK, _showing.tag);
}

bool AdMediation::takeKey(bool down, uint32_t keyCode) {
    if (!_overlay || !_showing.object) return false;
    // Just the press of Back is recorded, not its release, though both are taken from the game.
    if (down && keyCode == runtime::KEY_BACK) {
        _hub.record(NAME, std::string(_showing.object->name()) + ".back " + tagText(_showing.tag));
        log::info(LOG, "the desktop ad on screen takes the Back key and ignores it");
    }
    return true;
}

void AdMediation::close() {
    if (!_overlay || !_showing.object) return;
    _hub.record(NAME, std::string(_showing.object->name()) + ".close " + tagText(_showing.tag));
    // The false matters for a rewarded ad, which then reports IS_INCOMPLETED; an interstitial ends
    // the same way in both cases.
    end(false);
}

void AdMediation::end(bool countdownDone) {
    // Copied and cleared before any event is sent, so a handler finds no ad on screen and may call
    // show() at once. The copy keeps the object and tag for the events below.
    Showing s = _showing;
    _showing = Showing{};
    if (_overlay) {
        // _overlay still holds a reference here, so the sprite outlives its removal and can be
        // disposed.
        if (_overlay->parent()) _overlay->parent()->removeChild(_overlay.get());
        _overlay->dispose();
    }
    _overlay.reset();
    _countdown.reset();
    _secondsLeft = 0;
    if (!s.object) return;
    if (s.object->rewarded()) {
        s.object->send(ON_AUDIO_FINISHED, s.tag);
        s.object->send(countdownDone ? IS_COMPLETED : IS_INCOMPLETED, s.tag);
    }
    // DID_HIDE comes last, after a rewarded ad has reported its result, so a handler for it can
    // already know whether the reward was earned.
    s.object->send(DID_HIDE, s.tag);
    // show() emptied the tag, so this starts a new fetch, unless a handler above has already begun
    // one.
    if (_autoFetch) s.object->fetch(s.tag);
}

}  // namespace platform::native

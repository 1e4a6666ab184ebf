/*
 * Builds the pause popup from its layout, wires whichever controls the layout supplied, and turns
 * presses into bus events. Menu and Resume dispatch their event first and close the panel
 * afterwards, unless a listener has disposed it meanwhile. The two switches do not change a
 * setting here: they send the wanted value, then read the settings again to decide what to show.
 * Hiding takes the scrim, the listeners and the scene tree apart before the base class finishes.
 */
#include "zintaro/game/panels/PausePanel.h"

#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/sounds/ISoundManager.h"
#include "platform/native/DesktopVibration.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/core/GuiEvent.h"

namespace zintaro::game::panels {

using gameplay::core::GuiEvent;
using platform::data::Value;
using platform::events::Event;

namespace {
// The function-local static is returned by reference, so the same accessor both reads and writes
// the override. Null means the desktop vibration is used.
platform::native::IVibration*& vibrationOverride() {
    static platform::native::IVibration* v = nullptr;
    return v;
}
bool musicOn() {
    auto* s = settings::DataAccessor::instance().gameSettings();
    return s ? s->musicOn() : true;
}
// With no settings loaded, vibration counts as off, whereas musicOn counts music as on.
bool vibrationOn() {
    auto* s = settings::DataAccessor::instance().gameSettings();
    return s && s->vibrationOn();
}
}  // namespace

platform::native::IVibration& PausePanel::vibration() {
    return vibrationOverride() ? *vibrationOverride() : platform::native::DesktopVibration::instance();
}

void PausePanel::setVibration(platform::native::IVibration* v) { vibrationOverride() = v; }

PausePanel::PausePanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {
    auto& data = settings::DataAccessor::instance();
    if (auto* analytics = context.getRealization<core::analytic::IAnalyticManager>()) {
        // The page view carries the count before this one: with 4 stored, 4 is sent and 5 is
        // stored. Without an analytics manager the count stays as it was.
        const int step = data.numPageViews();
        data.setNumPageViews(step + 1);
        analytics->pageView(analytics::AnalyticsTags::PAGE_PAUSE_POPUP, std::nullopt, step);
    }
    createScrim();
    _bodyLayer = std::make_shared<platform::scene::Sprite>();
    _bodyLayer->setPosition(mri(480 * 0.5), mri(740 * 0.5));
    _contentLayer->addChild(_bodyLayer);
    _back = std::make_shared<platform::scene::Sprite>();
    buildLayout(LAYOUT, *_back, &_buttons);
    // The pivot is taken after buildLayout because the sprite's size comes from the children just
    // added. It centres the artwork on the body layer's origin.
    _back->setPivotX(_back->width() / 2);
    _back->setPivotY(_back->height() / 2);
    _bodyLayer->addChild(_back);
    // A control missing from the layout becomes a null pointer, so later code tests each button
    // before using it.
    auto take = [this](const char* name) {
        auto it = _buttons.find(name);
        return it == _buttons.end() ? nullptr : it->second;
    };
    _menuButton = take("menuBtn");
    _resumeButton = take("resumeBtn");
    _muteButton = take("soundBtn");
    _muteButtonSlash = take("soundOffBtn");
    _vibrationButton = take("vibrationBtn");
    _vibrationOffButton = take("vibrationOffBtn");
    // This must come before listenToButtons and showSwitches: both skip null pointers, so the
    // removed switches get neither listeners nor visibility changes.
    if (!vibration().isSupported()) {
        for (auto* b : {&_vibrationButton, &_vibrationOffButton}) {
            if (*b) (*b)->removeFromParent(true);
            b->reset();
        }
    }
    listenToButtons(true);
    showSwitches();
    const float r = float(settings::AssetsList::resolutionIndex);
    setScale(1 / r);
    onResized();
}

PausePanel::~PausePanel() = default;

// Matches the control's own name rather than the layout key. A vibration switch left out of the
// panel gives null.
core::ui::guiSystem::Control* PausePanel::button(const std::string& name) const {
    for (const auto* b : {&_menuButton, &_resumeButton, &_muteButton, &_muteButtonSlash, &_vibrationButton,
                          &_vibrationOffButton})
        if (*b && (*b)->name() == name) return b->get();
    return nullptr;
}

void PausePanel::listenToButtons(bool on) {
    // Repeating the current state does nothing, so handlers are not added twice and a second hide
    // does not remove them again.
    if (on == _listening) return;
    _listening = on;
    struct Wire {
        std::shared_ptr<core::ui::guiSystem::Control>* button;
        void (PausePanel::*handler)(Event&);
    };
    for (const Wire& w : {Wire{&_menuButton, &PausePanel::onMenu}, Wire{&_muteButton, &PausePanel::onSound},
                          Wire{&_muteButtonSlash, &PausePanel::onSound}, Wire{&_resumeButton, &PausePanel::onResume},
                          Wire{&_vibrationButton, &PausePanel::onVibration},
                          Wire{&_vibrationOffButton, &PausePanel::onVibration}}) {
        if (!*w.button) continue;
        if (on) (*w.button)->addEventListener(Event::TRIGGERED, this, w.handler);
        else (*w.button)->removeEventListener(Event::TRIGGERED, this, w.handler);
    }
}

// Each pair shares one place in the popup's logic: one of the two shows, as the stored setting
// says. Call this again after anything that may change a setting.
void PausePanel::showSwitches() {
    const bool music = musicOn();
    if (_muteButton) _muteButton->setVisible(music);
    if (_muteButtonSlash) _muteButtonSlash->setVisible(!music);
    const bool vibrate = vibrationOn();
    if (_vibrationButton) _vibrationButton->setVisible(vibrate);
    if (_vibrationOffButton) _vibrationOffButton->setVisible(!vibrate);
}

void PausePanel::click() {
    if (auto* sounds = _context.getRealization<core::sounds::ISoundManager>()) sounds->playSound(CLICK_SOUND);
}

void PausePanel::onMenu(Event&) {
    click();
    // Listeners run inside the dispatch and may let go of the panel. This reference keeps it alive
    // until the handler returns, so isDisposed can still be asked.
    auto keep = shared();
    if (auto* bus = eventBus()) {
        fsm::AppFsmChangeStateEvent leave(fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE);
        bus->dispatchEvent(leave);
    }
    if (isDisposed()) return;
    if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>()) panels->close(this);
}

void PausePanel::onResume(Event&) { returnToGame(); }

void PausePanel::returnToGame() {
    // Other code can call this as well as the Resume button, so a panel already disposed neither
    // clicks nor resumes the game again.
    if (isDisposed()) return;
    click();
    auto keep = shared();
    if (auto* bus = eventBus()) bus->dispatchSceneEventWith(GuiEvent::ResumeButtonActivated);
    if (isDisposed()) return;
    if (auto* panels = _context.getRealization<core::panels::panelManager::IPanelManager>()) panels->close(this);
}

void PausePanel::onSound(Event&) {
    click();
    // The event carries the state wanted, not a request to toggle: with music on, musicState is
    // false. The switches are redrawn from the settings afterwards, so they change only if the
    // setting did.
    if (auto* bus = eventBus()) bus->dispatchSceneEventWith(GuiEvent::MuteSoundButton, Value::map({{"musicState", !musicOn()}}));
    if (!isDisposed()) showSwitches();
}

void PausePanel::onVibration(Event&) {
    click();
    if (auto* bus = eventBus())
        bus->dispatchSceneEventWith(GuiEvent::VibrationButton, Value::map({{"vibrationState", !vibrationOn()}}));
    if (isDisposed()) return;
    showSwitches();
    // The setting is read again after the dispatch, so the short buzz confirms vibration being
    // switched on and stays silent when it was switched off.
    if (vibrationOn() && vibration().isSupported()) vibration().vibrate(1);
}

void PausePanel::doSceneHiding() {
    removeScrim();
    // Listeners go while the button pointers are still held. The null tests and resets below let
    // this run again without touching a removed sprite.
    listenToButtons(false);
    if (_back) {
        _back->removeFromParent(true);
        _back.reset();
    }
    if (_bodyLayer) {
        _bodyLayer->removeFromParent(true);
        _bodyLayer.reset();
    }
    BaseZintaroPanel::doSceneHiding();
}

}  // namespace zintaro::game::panels

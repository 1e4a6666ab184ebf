/*
 * Runs a panel from opening to disposal. initialize() stores the data and size, then loadAssets()
 * leads through assetsLoaded() to open(), the layout hook and the show transition. close() starts
 * the hide transition, whose finished event leads to doSceneHiding() and the "close" announcement.
 * The _initialized flag guards both ends, against a repeated opening and a repeated announcement.
 */
#include "core/panels/Panel.h"

#include <utility>

#include "core/app/IApplicationContext.h"
#include "core/fsm/IFSM.h"
#include "core/fsm/IFSMFactory.h"
#include "core/panels/events/PanelEvent.h"
#include "core/panels/events/PanelTransitionEvent.h"
#include "core/panels/fsm/BasePanelFSMConfiguration.h"
#include "core/panels/panelManager/PanelManager.h"
#include "core/panels/transition/BasePanelTransition.h"
#include "platform/log/Log.h"

namespace core::panels {

using events::PanelEvent;
using events::PanelTransitionEvent;

namespace {
constexpr std::string_view LOG = "panels";
}

Panel::Panel(app::IApplicationContext& context) : _context(context) {}

Panel::~Panel() = default;

int Panel::layer() const { return panelManager::PanelManager::PANEL; }

void Panel::initialize(const std::string& name, platform::data::Value data, int width, int height) {
    if (_initialized) return;
    _initialized = true;
    _name = name;
    setName(name);
    _data = std::move(data);
    _width = width;
    _height = height;
    if (auto* factory = _context.getRealization<core::fsm::IFSMFactory>()) {
        auto configuration = createFSMConfiguration();
        _fsm = factory->createFSM("fsm.panel." + name, *configuration);
    } else {
        platform::log::warning(LOG, "panel " + name + ": no state-machine factory in the context; it has no machine");
    }
    // With immediate loading the whole opening runs inside this call, so the name, data, size and
    // machine must be set before it.
    loadAssets();
    if (!_showTransition) _showTransition = createShowTransition();
    // Created after the opening hooks, so with immediate loading a close() made from open() finds
    // no hide transition and is ignored.
    _hideTransition = createHideTransition();
}

void Panel::updateSizeInternal(int width, int height) {
    _width = width;
    _height = height;
    updatePosition(width, height);
}

// There is nothing to load by default. An override that loads something must call assetsLoaded()
// when it is done, or open() never runs.
void Panel::loadAssets() { assetsLoaded(); }

void Panel::assetsLoaded() {
    open();
    // Comes after open() so that the layout hook finds the children created there.
    updatePosition(_width, _height);
    if (!_showTransition) _showTransition = createShowTransition();
    // An override may supply no show transition; doSceneShowing() is then not called from here.
    if (!_showTransition) return;
    auto transition = _showTransition;  // start() may end in a hook that replaces it
    // Attached before start(), because a transition that ends within start() would otherwise
    // finish unheard.
    transition->addEventListener(PanelTransitionEvent::PANEL_SHOW_TRANSITION_FINISHED, this,
                                 &Panel::onShowTransitionFinished);
    transition->start();
}

std::shared_ptr<transition::IPanelTransition> Panel::createShowTransition() {
    return std::make_shared<transition::BasePanelTransition>(
        std::make_unique<PanelTransitionEvent>(PanelTransitionEvent::PANEL_SHOW_TRANSITION_FINISHED), this);
}

std::shared_ptr<transition::IPanelTransition> Panel::createHideTransition() {
    return std::make_shared<transition::BasePanelTransition>(
        std::make_unique<PanelTransitionEvent>(PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED), this);
}

void Panel::onShowTransitionFinished(platform::events::Event& event) {
    platform::log::debug(LOG, "--- get panel event " + event.type());
    // Taken from the event and not from _showTransition, which may have been replaced since the
    // start.
    if (auto* transition = event.currentTarget())
        transition->removeEventListener(PanelTransitionEvent::PANEL_SHOW_TRANSITION_FINISHED, this,
                                        &Panel::onShowTransitionFinished);
    doSceneShowing();
}

void Panel::onHideTransitionFinished(platform::events::Event& event) {
    platform::log::debug(LOG, "--- get panel event " + event.type());
    if (auto* transition = event.currentTarget())
        transition->removeEventListener(PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED, this,
                                        &Panel::onHideTransitionFinished);
    doSceneHiding();
}

void Panel::doSceneShowing() { platform::log::debug(LOG, "--Show scene " + _name); }

void Panel::doSceneHiding() {
    platform::log::debug(LOG, "--Hide scene " + _name);
    // If the hide transition's end is reported twice, the first pass clears the flag and the
    // second stops here, so "close" is announced once.
    if (!_initialized) return;
    _initialized = false;
    PanelEvent event(PanelEvent::CLOSE, _name);
    dispatchEvent(event);
}

std::unique_ptr<core::fsm::IFSMConfiguration> Panel::createFSMConfiguration() {
    return std::make_unique<fsm::BasePanelFSMConfiguration>();
}

void Panel::close() {
    if (!_hideTransition) {
        platform::log::debug(LOG, "panel " + _name + ": close() before its hide transition exists is ignored");
        return;
    }
    // The local copy keeps the transition alive through start(), even if a hook replaces the
    // member meanwhile.
    auto transition = _hideTransition;
    transition->addEventListener(PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED, this,
                                 &Panel::onHideTransitionFinished);
    transition->start();
}

void Panel::dispose() {
    if (isDisposed()) return;
    // The transitions are shared and may outlive the panel, so its listeners must come off before
    // it goes.
    if (_showTransition)
        _showTransition->removeEventListener(PanelTransitionEvent::PANEL_SHOW_TRANSITION_FINISHED, this,
                                             &Panel::onShowTransitionFinished);
    if (_hideTransition)
        _hideTransition->removeEventListener(PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED, this,
                                             &Panel::onHideTransitionFinished);
    // The callback is emptied before it is called, so a nested dispose() cannot report the panel
    // twice.
    if (auto told = std::exchange(_onDisposed, nullptr)) told(this);
    Sprite::dispose();
}

}  // namespace core::panels

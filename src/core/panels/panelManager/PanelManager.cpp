/*
 * Opens, layers, closes and frees panels by registered name. A panel goes from open() through
 * createPanel() into a layer sprite; a close starts in requestClose() and is finished by
 * onPanelClose() when the panel dispatches CLOSE, which may be at once or later. A panel disposed
 * any other way reports through its _onDisposed hook to onPanelDisposed(). Both ends hand the
 * panel to release() and may start the next queued dialog through checkDialogQueue(). Nearly every
 * call on a panel can change _listOpenPanel, so walks that make such calls use a copy or stop
 * right after the call.
 */
#include "core/panels/panelManager/PanelManager.h"

#include <algorithm>

#include "core/common/logger/ErrorLog.h"
#include "core/panels/Dialog.h"
#include "core/panels/Panel.h"
#include "core/panels/events/PanelEvent.h"
#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/scene/KeyboardEvent.h"
#include "platform/scene/Stage.h"

namespace core::panels::panelManager {

using events::PanelEvent;
using platform::events::Event;

namespace {
constexpr std::string_view LOG = "panels";

bool validLayer(int layer) { return layer >= PanelManager::BACKGROUND && layer <= PanelManager::TOP; }
}  // namespace

// The layers exist from construction on, so a panel can be placed in one before
// setDisplayContainer() has attached them to a display tree.
PanelManager::PanelManager(app::IApplicationContext& context) : _context(context) {
    for (auto& layer : _layers) layer = std::make_shared<platform::scene::Sprite>();
}

// Outside holders may keep a panel longer than the manager, so the hooks that point back here are
// cleared. _alive is the last member declared and therefore the first destroyed: the weak pointers
// in the callbacks expire before the panels and layers go.
PanelManager::~PanelManager() {
    *_alive = false;
    for (auto& panel : _listOpenPanel) panel->_onDisposed = nullptr;
}

// _parent must be set before listenToStage(), whose delayed listener compares its container with
// it. The layers are added in index order, so layer 1 lies at the bottom and layer 6 on top.
void PanelManager::setDisplayContainer(platform::scene::DisplayObjectContainer& container, int width, int height) {
    _parent = &container;
    _width = width;
    _height = height;
    listenToStage(container);
    for (auto& layer : _layers) container.addChild(layer);
}

// Ends with a key listener on the stage, either now or after the container has been added to one.
// The two listener keys, 1 and 2, keep the key listener and the waiting listener apart, so that
// the second can be removed alone.
void PanelManager::listenToStage(platform::scene::DisplayObjectContainer& container) {
    std::weak_ptr<bool> alive = _alive;
    if (auto* stage = container.stage()) {
        stage->addEventListener(platform::scene::KeyboardEvent::KEY_UP, platform::events::ListenerKey::of(this, 1),
                                [this, alive](Event& e) {
                                    if (alive.lock()) onKeyUp(e);
                                });
        return;
    }
    // Not on a stage yet: listen once it is.
    auto* target = &container;
    container.addEventListener(Event::ADDED_TO_STAGE, platform::events::ListenerKey::of(this, 2),
                               [this, alive, target](Event&) {
                                   // A container that setDisplayContainer() has since replaced
                                   // must not bring in the keys of its stage.
                                   if (!alive.lock() || target != _parent) return;
                                   target->removeEventListener(Event::ADDED_TO_STAGE,
                                                               platform::events::ListenerKey::of(this, 2));
                                   listenToStage(*target);
                               });
}

platform::scene::DisplayObjectContainer* PanelManager::layerContainer(int layer) const {
    // Layers count from 1 and the array from 0, so layer 3 is _layers[2].
    return validLayer(layer) ? _layers[size_t(layer - 1)].get() : nullptr;
}

// The first registration of a name wins; a later one is logged and dropped.
void PanelManager::registerPanel(const std::string& name, PanelKind kind) {
    if (_listPanel.count(name)) {
        std::string message = "panel " + name + " has already been registered";
        platform::log::warning(LOG, message);
        common::logger::ErrorLog::add(message);
        return;
    }
    _listPanel.emplace(name, std::move(kind));
}

// Returns null for an unknown name and also for a dialog sent through the queue, even when
// checkDialogQueue() opens that dialog before this call returns. Callers that need the panel can
// listen for the OPEN event or ask getPanel().
std::shared_ptr<IPanel> PanelManager::open(const std::string& name, platform::data::Value data, bool reopenIfExists,
                                           int layer, bool waitForDialogs, int timeout) {
    // Must come before the request is queued: a completed close removes the queued requests of the
    // same name and would take the new one with them.
    if (!reopenIfExists) closeByName(name, true);
    auto it = _listPanel.find(name);
    if (it == _listPanel.end()) {
        platform::log::error(LOG, "panel not found: " + name);
        common::logger::ErrorLog::add("panel not found");
        return nullptr;
    }
    if (it->second.isDialog && waitForDialogs) {
        _listDialogWaitOpen.push_back({name, std::move(data), reopenIfExists, layer, timeout, timeout});
        checkDialogQueue();
        return nullptr;
    }
    return createPanel(name, std::move(data), reopenIfExists, layer);
}

std::shared_ptr<IPanel> PanelManager::createPanel(const std::string& name, platform::data::Value data,
                                                  bool reopenIfExists, int layer) {
    if (!reopenIfExists) closeByName(name, true);
    auto it = _listPanel.find(name);
    if (it == _listPanel.end() || !it->second.create) return nullptr;
    std::shared_ptr<Panel> panel = it->second.create(_context);
    if (!panel) {
        platform::log::error(LOG, "panel " + name + ": its kind made no panel");
        return nullptr;
    }
    // The panel is listed and hooked before initialize(), so one that disposes itself while
    // initializing is taken off the list by onPanelDisposed().
    _listOpenPanel.push_back(panel);
    std::weak_ptr<bool> alive = _alive;
    panel->_onDisposed = [this, alive](Panel* p) {
        if (alive.lock()) onPanelDisposed(p);
    };
    panel->initialize(name, std::move(data), _width, _height);
    // Such a panel is returned already disposed; it enters no layer and no OPEN event is sent for
    // it.
    if (panel->isDisposed()) return panel;

    int target = layer;
    // The value -1 asks for the panel's own layer. A layer of 9 is logged and becomes -1, then
    // panel->layer() decides; if that gives 0, it is logged too and PANEL (2) is used, so
    // layerContainer() below cannot return null.
    if (target != -1 && !validLayer(target)) {
        platform::log::error(LOG, "panel " + name + ": layer " + std::to_string(target) +
                                      " is not one of 1 to 6; the panel's own layer is used");
        target = -1;
    }
    if (target == -1) target = panel->layer();
    if (!validLayer(target)) {
        platform::log::error(LOG, "panel " + name + ": its layer " + std::to_string(target) +
                                      " is not one of 1 to 6; the panel layer is used");
        target = PANEL;
    }
    layerContainer(target)->addChild(panel);
    PanelEvent opened(PanelEvent::OPEN, name);
    dispatchEvent(opened);
    platform::runtime::PlayEvents::emit("panel.shown", {{"panel", name}});
    return panel;
}

// The listener is added before close() because a close without an animation may dispatch CLOSE
// inside that call. The copied pointer matters when the argument refers to a list element that
// onPanelClose() erases.
void PanelManager::requestClose(const std::shared_ptr<Panel>& panel) {
    std::shared_ptr<Panel> keep = panel;  // its close may end at once
    keep->addEventListener(PanelEvent::CLOSE, this, &PanelManager::onPanelClose);
    keep->close();
}

// Goes from the oldest panel to the newest, so without `all` just the oldest live match is asked
// to close. The copy keeps the walk valid when a close completes at once, and the disposed check
// skips panels that an earlier close took down.
void PanelManager::closeByName(const std::string& name, bool all) {
    auto snapshot = _listOpenPanel;
    for (auto& panel : snapshot) {
        if (panel->isDisposed() || panel->name() != name) continue;
        requestClose(panel);
        if (!all) break;
    }
}

void PanelManager::close(IPanel* panel) {
    if (!panel) return;
    for (auto& p : _listOpenPanel) {
        // Both sides are compared as IPanel pointers, since a base class pointer may differ from
        // the address of the whole object.
        if (static_cast<IPanel*>(p.get()) != panel) continue;
        auto keep = p;
        requestClose(keep);
        return;
    }
}

// The dialog queue is kept, so when the last open dialog has closed, the next waiting one opens.
// It is not in the collected list and stays open.
void PanelManager::closeAllDialog() {
    std::vector<std::shared_ptr<Panel>> dialogs;
    for (auto& p : _listOpenPanel)
        if (isDialog(*p)) dialogs.push_back(p);
    for (auto& d : dialogs)
        if (!d->isDisposed()) requestClose(d);
}

// Tears down at once, newest first, without the manager's CLOSE events or "panel.hidden" entries.
// The queue is emptied and the hooks and listeners are cut before each dispose(), so no disposal
// can lead to a waiting dialog being opened.
void PanelManager::disposeAllPanels() {
    auto open = std::move(_listOpenPanel);
    _listOpenPanel.clear();
    _listDialogWaitOpen.clear();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        auto& panel = *it;
        panel->_onDisposed = nullptr;
        panel->removeEventListener(PanelEvent::CLOSE, this, &PanelManager::onPanelClose);
        panel->removeFromParent();
        if (!panel->isDisposed()) panel->dispose();
    }
}

// Completes a close: off the display, announce, dispose, delist, then let the queue move on. The
// panel is still in the open list while CLOSE is dispatched, so getPanel() finds it from a
// listener.
void PanelManager::onPanelClose(Event& event) {
    auto* target = event.currentTarget();
    auto it = std::find_if(_listOpenPanel.begin(), _listOpenPanel.end(), [&](const std::shared_ptr<Panel>& p) {
        return static_cast<platform::events::EventDispatcher*>(p.get()) == target;
    });
    if (it == _listOpenPanel.end()) {
        if (target) target->removeEventListener(PanelEvent::CLOSE, this, &PanelManager::onPanelClose);
        return;
    }
    std::shared_ptr<Panel> panel = *it;
    // A copy, because the name is still needed after dispose().
    std::string name = panel->name();
    panel->removeEventListener(PanelEvent::CLOSE, this, &PanelManager::onPanelClose);
    panel->removeFromParent();
    PanelEvent closed(PanelEvent::CLOSE, name);
    dispatchEvent(closed);
    platform::runtime::PlayEvents::emit("panel.hidden", {{"panel", name}});
    // Tells onPanelDisposed() that this disposal belongs to a close, so the queue is checked once,
    // at the end of this method. The old value is restored because disposing one panel may
    // complete the close of another.
    Panel* previous = _closing;
    _closing = panel.get();
    panel->dispose();
    _closing = previous;
    // The hook has normally taken the panel off the list during dispose(); this covers the case
    // where it has not.
    auto still = std::find(_listOpenPanel.begin(), _listOpenPanel.end(), panel);
    if (still != _listOpenPanel.end()) {
        (*still)->_onDisposed = nullptr;
        _listOpenPanel.erase(still);
    }
    release(panel);
    // Closing a panel also cancels its waiting requests: closing "a" with a queue of a, b, a
    // leaves b, which is then next.
    std::erase_if(_listDialogWaitOpen, [&](const DialogRequest& r) { return r.namePanel == name; });
    checkDialogQueue();
}

void PanelManager::onPanelDisposed(Panel* panel) {
    auto it = std::find_if(_listOpenPanel.begin(), _listOpenPanel.end(),
                           [&](const std::shared_ptr<Panel>& p) { return p.get() == panel; });
    if (it == _listOpenPanel.end()) return;
    // Keeps the panel alive past the erase, as this may run inside the panel's own dispose().
    std::shared_ptr<Panel> gone = *it;
    _listOpenPanel.erase(it);
    release(gone);
    // Disposed by its owner, not by a close: a dialog no longer holds the queue.
    if (panel != _closing && isDialog(*gone)) checkDialogQueue();
}

// Opens at most one waiting dialog, first in, first out, and only while no dialog is open, whether
// or not that dialog came through the queue.
void PanelManager::checkDialogQueue() {
    for (auto& p : _listOpenPanel)
        if (isDialog(*p)) return;
    if (_listDialogWaitOpen.empty()) return;
    // The request leaves the queue before open(), which can lead back here and would otherwise
    // start the same request twice. Passing false for waitForDialogs keeps it from being queued
    // again.
    DialogRequest request = std::move(_listDialogWaitOpen.front());
    _listDialogWaitOpen.erase(_listDialogWaitOpen.begin());
    open(request.namePanel, std::move(request.data), request.reopenIfExists, request.layer, false);
}

// Offers the key to the live dialogs from newest to oldest. With A opened before B, an ordinary
// key reaches B and then A, while Escape stops at B, even when B does not allow closing by it.
void PanelManager::onKeyUp(Event& event) {
    auto* key = dynamic_cast<platform::scene::KeyboardEvent*>(&event);
    if (!key) return;
    auto snapshot = _listOpenPanel;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        auto* dialog = dynamic_cast<Dialog*>(it->get());
        if (!dialog || dialog->isDisposed()) continue;
        dialog->keyDownHandler(*key);
        if (key->keyCode() != ESCAPE_KEY) continue;
        if (!dialog->allowExitEsc()) return;
        PanelEvent escape(PanelEvent::CLOSE_ESC);
        dispatchEvent(escape);
        // The handler or a CLOSE_ESC listener may already have disposed the dialog.
        if (!dialog->isDisposed()) requestClose(*it);
        return;
    }
}

// Moves panels within their own layer only, so a panel in layer 2 stays below layer 3. With
// several of the same name, the newest ends on top.
void PanelManager::bringPanelToFront(const std::string& name) {
    for (auto& p : _listOpenPanel)
        if (p->name() == name)
            if (auto* parent = p->parent()) parent->setChildIndex(p.get(), parent->numChildren() - 1);
}

// Each match goes to index 0 in turn, so two panels of the name opened as p1, p2 end up as p2, p1
// at the bottom of a shared layer.
void PanelManager::bringPanelToBack(const std::string& name) {
    for (auto& p : _listOpenPanel)
        if (p->name() == name)
            if (auto* parent = p->parent()) parent->setChildIndex(p.get(), 0);
}

// The stored size is also what createPanel() gives to panels opened later.
void PanelManager::updateSize(int width, int height) {
    _width = width;
    _height = height;
    auto snapshot = _listOpenPanel;
    for (auto& p : snapshot)
        if (!p->isDisposed()) p->updateSizeInternal(width, height);
}

// No match gives nullopt, never an empty list.
std::optional<std::vector<std::shared_ptr<IPanel>>> PanelManager::getPanel(const std::string& name) const {
    std::vector<std::shared_ptr<IPanel>> found;
    for (auto& p : _listOpenPanel)
        if (p->name() == name) found.push_back(p);
    if (found.empty()) return std::nullopt;
    return found;
}

std::vector<std::shared_ptr<IPanel>> PanelManager::openPanels() const {
    return {_listOpenPanel.begin(), _listOpenPanel.end()};
}

// Tests the panel object itself; open() uses the registered flag instead, because no object exists
// yet at that point.
bool PanelManager::isDialog(const Panel& panel) const { return dynamic_cast<const Dialog*>(&panel) != nullptr; }

// Panels released before the posted task runs share that one task.
void PanelManager::release(std::shared_ptr<Panel> panel) {
    _released.push_back(std::move(panel));
    if (_releaseScheduled) return;
    _releaseScheduled = true;
    std::weak_ptr<bool> alive = _alive;
    platform::runtime::LoopQueue::main().post([this, alive] {
        if (!alive.lock()) return;
        _releaseScheduled = false;
        // The list is moved out and the flag reset before the panels are destroyed, so a
        // destructor that leads to another release() fills a fresh list and posts a new task.
        auto gone = std::move(_released);
        _released.clear();
    });
}

}  // namespace core::panels::panelManager

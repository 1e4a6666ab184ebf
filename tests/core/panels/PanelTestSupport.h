/*
 * Lets tests open real panels and then read, as text lines, which hooks ran and in what order. The
 * panels and the rig share one journal: its flags steer how a panel opens and hides, and its lines
 * collect what the hooks did. The rig's constructor empties that journal, starts the modules and
 * gives a PanelManager a 480 by 740 stage with five registered names. A test therefore builds the
 * rig first, sets the flags next and opens its panels last.
 */
#pragma once
// A context with the state-machine module, a manager on a stage, and panels
// whose hooks write to a log and whose transitions end when the test says so.
#include <memory>
#include <string>
#include <vector>

#include "core/app/ApplicationContext.h"
#include "core/eventbus/EventBusModule.h"
#include "core/fsm/FSMModule.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "core/panels/Dialog.h"
#include "core/panels/Panel.h"
#include "core/panels/panelManager/PanelManager.h"
#include "core/panels/transition/BasePanelTransition.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Stage.h"

namespace panels_test {

using namespace core::panels;
using core::panels::panelManager::PanelKind;
using core::panels::panelManager::PanelManager;

// A transition that ends only when finish() is called; start() counts.
class HeldTransition : public transition::BasePanelTransition {
public:
    using BasePanelTransition::BasePanelTransition;
    void start() override { ++starts; }
    void finish() { onComplete(); }
    int starts = 0;
};

struct Journal {
    std::vector<std::string> lines;
    // Read when a panel creates its hide transition, so a later change does not touch panels that
    // are already open.
    bool heldHide = false;
    bool closeInOpen = false;
};

// An inline function with a static inside gives one journal to the whole test program, so each
// test has to start by emptying it.
inline Journal& journal() {
    static Journal j;
    return j;
}

template <class Base>
class LoggedPanel : public Base {
public:
    explicit LoggedPanel(core::app::IApplicationContext& context) : Base(context) {}
    // Null when the panel was opened without heldHide, as its hide transition is then the base
    // class's own.
    HeldTransition* heldHide() const { return dynamic_cast<HeldTransition*>(this->_hideTransition.get()); }
    using Base::_fsm;

protected:
    void open() override {
        Base::open();
        journal().lines.push_back("open " + this->name());
        if (journal().closeInOpen) this->close();
    }
    void updatePosition(int w, int h) override {
        journal().lines.push_back("position " + std::to_string(w) + "x" + std::to_string(h));
    }
    void doSceneShowing() override {
        Base::doSceneShowing();
        journal().lines.push_back("shown " + this->name());
    }
    // Written before the base runs, so the line stands ahead of whatever the base's hiding sets
    // off.
    void doSceneHiding() override {
        journal().lines.push_back("hidden " + this->name());
        Base::doSceneHiding();
    }
    std::shared_ptr<transition::IPanelTransition> createHideTransition() override {
        if (!journal().heldHide) return Base::createHideTransition();
        return std::make_shared<HeldTransition>(
            std::make_unique<events::PanelTransitionEvent>(events::PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED),
            this);
    }
};

using TestPanel = LoggedPanel<Panel>;

class TestDialog : public LoggedPanel<Dialog> {
public:
    using LoggedPanel<Dialog>::LoggedPanel;

protected:
    // Does not pass the key on to Dialog, so an Escape that still closes the dialog is handled
    // outside this hook.
    void keyDown(uint32_t keyCode) override {
        journal().lines.push_back("key " + std::to_string(keyCode) + " " + name());
    }
};

class NoEscapeDialog : public TestDialog {
public:
    explicit NoEscapeDialog(core::app::IApplicationContext& context) : TestDialog(context) { setAllowExitEsc(false); }
};

// The event bus, pool manager and state-machine modules, started.
inline void startFrameModules(core::app::ApplicationContext& context, platform::data::Dict& params) {
    context.addModule(std::make_shared<core::poolmanager::PoolManagerModule>());
    context.addModule(std::make_shared<core::eventbus::EventBusModule>());
    context.addModule(std::make_shared<core::fsm::FSMModule>());
    context.initialize(params);
}

struct ManagerRig {
    platform::runtime::LoopQueue loop;
    core::app::ApplicationContext context;
    platform::data::Dict params;
    std::shared_ptr<platform::scene::Stage> stage = std::make_shared<platform::scene::Stage>(480, 740);
    std::unique_ptr<PanelManager> manager;

    ManagerRig() {
        platform::runtime::LoopQueue::setMain(&loop);
        journal() = {};
        startFrameModules(context, params);
        manager = std::make_unique<PanelManager>(context);
        manager->setDisplayContainer(*stage, 480, 740);
        manager->registerPanel("A", PanelKind::of<TestPanel>());
        manager->registerPanel("B", PanelKind::of<TestPanel>());
        manager->registerPanel("D1", PanelKind::of<TestDialog>());
        manager->registerPanel("D2", PanelKind::of<TestDialog>());
        manager->registerPanel("Stubborn", PanelKind::of<NoEscapeDialog>());
    }
    ~ManagerRig() {
        // The manager goes before the stage it works on, and the loop is drained before it stops
        // being the main one, so that work queued by the teardown still runs.
        manager.reset();
        stage.reset();
        loop.drain();
        platform::runtime::LoopQueue::setMain(nullptr);
    }
    template <class T = TestPanel>
    std::shared_ptr<T> open(const std::string& name, platform::data::Value data = {}, bool reopen = true,
                            int layer = -1) {
        // Gives null both when the manager returns null and when the panel is not a T. With the
        // default T that includes the dialogs.
        return std::dynamic_pointer_cast<T>(manager->open(name, std::move(data), reopen, layer));
    }
    std::vector<std::string> names(const std::string& name) const {
        std::vector<std::string> out;
        if (auto found = manager->getPanel(name))
            for (auto& p : *found) out.push_back(p->name());
        return out;
    }
};

}  // namespace panels_test

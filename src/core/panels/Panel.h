#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/panels/IPanel.h"
#include "core/panels/transition/IPanelTransition.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::fsm {
class IFSM;
class IFSMFactory;
class IFSMConfiguration;
}  // namespace core::fsm

namespace core::panels {

namespace panelManager {
class PanelManager;
}

// The base of every screen and popup: a display container with a registered
// name, an open data object, a size, two transitions and a fixed sequence of
// hooks. The panel manager creates it, calls initialize once (the whole
// opening runs there with immediate loading), and removes and disposes it
// after its hide transition has ended and it has announced "close".
class Panel : public platform::scene::Sprite, public IPanel {
public:
    explicit Panel(app::IApplicationContext& context);
    ~Panel() override;

    // IPanel. The name is also the display object's name once initialized.
    const std::string& name() const override { return _name; }
    bool isInitialized() const override { return _initialized; }
    int layer() const override;
    const platform::data::Value& data() const override { return _data; }
    void setData(platform::data::Value data) override { _data = std::move(data); }
    int panelWidth() const override { return _width; }
    int panelHeight() const override { return _height; }
    // Starts the hide transition; does nothing while there is none (before
    // initialize has created it).
    void close() override;

    void dispose() override;

    // The panel's state machine (null when the context offers no factory).
    core::fsm::IFSM* stateMachine() const { return _fsm.get(); }

protected:
    virtual void open() {}
    virtual void updatePosition(int width, int height) {
        (void)width;
        (void)height;
    }
    virtual void loadAssets();
    virtual void assetsLoaded();
    virtual std::shared_ptr<transition::IPanelTransition> createShowTransition();
    virtual std::shared_ptr<transition::IPanelTransition> createHideTransition();
    virtual void doSceneShowing();
    virtual void doSceneHiding();
    virtual std::unique_ptr<core::fsm::IFSMConfiguration> createFSMConfiguration();

    app::IApplicationContext& _context;
    std::shared_ptr<core::fsm::IFSM> _fsm;
    std::shared_ptr<transition::IPanelTransition> _showTransition;
    std::shared_ptr<transition::IPanelTransition> _hideTransition;

private:
    friend class panelManager::PanelManager;

    // Called by the panel manager once, right after construction.
    void initialize(const std::string& name, platform::data::Value data, int width, int height);
    // The manager's size update.
    void updateSizeInternal(int width, int height);
    void onShowTransitionFinished(platform::events::Event& event);
    void onHideTransitionFinished(platform::events::Event& event);

    bool _initialized = false;
    std::string _name;
    platform::data::Value _data;
    int _width = 0, _height = 0;
    // Set by the manager: told when the panel is disposed, closed or not.
    std::function<void(Panel*)> _onDisposed;
};

}  // namespace core::panels

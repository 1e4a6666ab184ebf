#pragma once
#include <cstdint>

#include "core/panels/PopupPanel.h"

namespace platform::scene {
class KeyboardEvent;
}

namespace core::panels {

// A popup of the dialog layer that hears the keys the panel manager forwards
// and, unless allowExitEsc is off, closes on Escape.
class Dialog : public PopupPanel {
public:
    explicit Dialog(app::IApplicationContext& context);

    int layer() const override;
    bool allowExitEsc() const { return _allowExitEsc; }
    void setAllowExitEsc(bool allow) { _allowExitEsc = allow; }
    // Detaches the background's click handler, then closes as every panel does.
    void close() override;

protected:
    // Attaches the background's click handler (which does nothing).
    void open() override;
    virtual void keyDown(uint32_t keyCode) { (void)keyCode; }
    virtual void infoDialogClickHandler(platform::events::Event& event) { (void)event; }

private:
    friend class panelManager::PanelManager;
    // Every key-up the manager forwards: keyDown with its key code.
    void keyDownHandler(const platform::scene::KeyboardEvent& event);
    void onBackgroundClick(platform::events::Event& event);

    bool _allowExitEsc = true;
};

}  // namespace core::panels

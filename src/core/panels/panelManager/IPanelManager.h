#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/panels/IPanel.h"
#include "core/panels/IPanelEventDispatcher.h"
#include "core/panels/panelManager/PanelKind.h"
#include "platform/data/Value.h"

namespace platform::scene {
class DisplayObjectContainer;
}

namespace core::panels::panelManager {

// The only way panels come and go: panel kinds registered by name, six layers
// under the scene root, the open panels, a queue of dialogs that wait for
// other dialogs, and keys forwarded to dialogs. Listeners on the manager hear
// "open" and "close" (PanelEvent) with the panel's name.
class IPanelManager : public IPanelEventDispatcher {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::panels::panelManager::IPanelManager";

    // Creates and shows a panel of the kind registered under the name and
    // returns it; null for an unregistered name and for a dialog opened with
    // waitForDialogs (queued or not). The timeout has no effect.
    virtual std::shared_ptr<IPanel> open(const std::string& name, platform::data::Value data = {},
                                         bool reopenIfExists = true, int layer = -1, bool waitForDialogs = false,
                                         int timeout = 0) = 0;
    // Asks the oldest open panel of that name (every one when all) to close.
    virtual void closeByName(const std::string& name, bool all = false) = 0;
    // Asks that panel to close when it is open; otherwise nothing.
    virtual void close(IPanel* panel = nullptr) = 0;
    virtual void bringPanelToFront(const std::string& name) = 0;
    virtual void bringPanelToBack(const std::string& name) = 0;
    virtual void updateSize(int width, int height) = 0;
    // The open panels of that name, oldest first (closing ones included), or
    // nothing (not an empty list) when none is open.
    virtual std::optional<std::vector<std::shared_ptr<IPanel>>> getPanel(const std::string& name) const = 0;
    virtual void closeAllDialog() = 0;
    // Takes every open panel off its layer and disposes it at once, newest
    // first, without transitions or announcements: the app is ending, and the
    // panels let go of the services while these still exist.
    virtual void disposeAllPanels() = 0;
    // Registers the kind unless the name is taken (then the first one stays).
    virtual void registerPanel(const std::string& name, PanelKind kind) = 0;
    // Puts the six layers into the container and listens to its stage's key-ups.
    virtual void setDisplayContainer(platform::scene::DisplayObjectContainer& container, int width, int height) = 0;
};

}  // namespace core::panels::panelManager

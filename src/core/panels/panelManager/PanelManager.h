#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/panels/panelManager/IPanelManager.h"
#include "platform/scene/Sprite.h"

namespace core::panels::panelManager {

// The panel manager (see IPanelManager). It owns the open panels. Each
// opening and completed close also goes to the play-automation event file as
// "panel.shown" / "panel.hidden" {panel}. A panel
// closed or disposed inside a dispatch is freed on a later loop turn, never
// inside the dispatch; a panel disposed without the manager's close leaves
// the open list at once, so every walk meets only live panels.
class PanelManager : public IPanelManager {
public:
    static constexpr int BACKGROUND = 1;
    static constexpr int PANEL = 2;
    static constexpr int DIALOG = 3;
    static constexpr int POPUP = 4;
    static constexpr int POPUP_MESSAGE = 5;
    static constexpr int TOP = 6;
    static constexpr uint32_t ESCAPE_KEY = 27;

    explicit PanelManager(app::IApplicationContext& context);
    ~PanelManager() override;

    std::shared_ptr<IPanel> open(const std::string& name, platform::data::Value data = {}, bool reopenIfExists = true,
                                 int layer = -1, bool waitForDialogs = false, int timeout = 0) override;
    void closeByName(const std::string& name, bool all = false) override;
    void close(IPanel* panel = nullptr) override;
    void bringPanelToFront(const std::string& name) override;
    void bringPanelToBack(const std::string& name) override;
    void updateSize(int width, int height) override;
    std::optional<std::vector<std::shared_ptr<IPanel>>> getPanel(const std::string& name) const override;
    void closeAllDialog() override;
    void disposeAllPanels() override;
    void registerPanel(const std::string& name, PanelKind kind) override;
    void setDisplayContainer(platform::scene::DisplayObjectContainer& container, int width, int height) override;

    // The container of a layer (1 to 6), or null.
    platform::scene::DisplayObjectContainer* layerContainer(int layer) const;
    // Every open panel, oldest first.
    std::vector<std::shared_ptr<IPanel>> openPanels() const;
    // The number of queued dialog requests.
    size_t queuedDialogs() const { return _listDialogWaitOpen.size(); }

private:
    struct DialogRequest {
        std::string namePanel;
        platform::data::Value data;
        bool reopenIfExists = true;
        int layer = -1;
        int timeOutOpenDialog = 0;
        int time = 0;
    };

    std::shared_ptr<IPanel> createPanel(const std::string& name, platform::data::Value data, bool reopenIfExists,
                                        int layer);
    void requestClose(const std::shared_ptr<Panel>& panel);
    void onPanelClose(platform::events::Event& event);
    void onPanelDisposed(Panel* panel);
    void checkDialogQueue();
    void onKeyUp(platform::events::Event& event);
    void listenToStage(platform::scene::DisplayObjectContainer& container);
    bool isDialog(const Panel& panel) const;
    // Keeps a panel alive until a later loop turn.
    void release(std::shared_ptr<Panel> panel);

    app::IApplicationContext& _context;
    platform::scene::DisplayObjectContainer* _parent = nullptr;
    int _width = 0, _height = 0;
    std::map<std::string, PanelKind> _listPanel;
    std::vector<std::shared_ptr<Panel>> _listOpenPanel;
    std::vector<DialogRequest> _listDialogWaitOpen;
    std::array<std::shared_ptr<platform::scene::Sprite>, 6> _layers;
    std::vector<std::shared_ptr<Panel>> _released;
    bool _releaseScheduled = false;
    // The panel whose close the manager is completing.
    Panel* _closing = nullptr;
    // Lives with the manager; callbacks left with the stage or the loop test it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace core::panels::panelManager

#pragma once
#include <functional>
#include <memory>
#include <type_traits>

namespace core::app {
class IApplicationContext;
}

namespace core::panels {
class Panel;
class Dialog;
}  // namespace core::panels

namespace core::panels::panelManager {

// What the manager registers under a panel name: a maker of new panels of one
// class from the application context, and whether that class is a Dialog.
struct PanelKind {
    std::function<std::shared_ptr<Panel>(app::IApplicationContext&)> create;
    bool isDialog = false;

    // The kind of panel class T (constructed from the context).
    template <class T>
    static PanelKind of() {
        static_assert(std::is_base_of_v<Panel, T>, "a panel kind makes panels");
        return {[](app::IApplicationContext& context) -> std::shared_ptr<Panel> { return std::make_shared<T>(context); },
                std::is_base_of_v<Dialog, T>};
    }
};

}  // namespace core::panels::panelManager

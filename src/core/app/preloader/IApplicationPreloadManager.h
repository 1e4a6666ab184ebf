#pragma once
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace core::app::preloader {

class ApplicationPreloaderView;

// Loads the asset lists and what they name, runs the preloader actions, and
// dispatches "progress" {loaded, total: 1} at every report and "complete" at
// the end. A start-up failure it cannot get past is dispatched as "error"
// {text} (and shown on its view).
class IApplicationPreloadManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view EVENT_ERROR = "error";

    virtual void initialize() = 0;
    virtual std::shared_ptr<ApplicationPreloaderView> getView() const = 0;
    virtual void destroy() = 0;
};

}  // namespace core::app::preloader

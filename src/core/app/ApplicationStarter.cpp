/*
 * Waits for its own added-to-stage event and then builds the application and its view once. The
 * factory methods are virtual and are called from initialize, not from the constructor, so a
 * subclass's overrides take effect. The starter owns both objects and hands the application only a
 * plain pointer to the view.
 */
#include "core/app/ApplicationStarter.h"

#include "core/app/Application.h"
#include "core/app/IApplicationView.h"
#include "core/app/preloader/actions/SoundManagerInitializationAction.h"
#include "platform/display/NativeStage.h"

namespace core::app {

using platform::events::Event;

ApplicationStarter::ApplicationStarter(platform::display::NativeStage& nativeStage) : _nativeStage(nativeStage) {
    addEventListener(Event::ADDED_TO_STAGE, this, &ApplicationStarter::onAddedToStage);
    _preloaderActions.push_back(std::make_shared<preloader::actions::SoundManagerInitializationAction>());
}

ApplicationStarter::~ApplicationStarter() {
    removeEventListener(Event::ADDED_TO_STAGE, this, &ApplicationStarter::onAddedToStage);
    // The application goes first: it refers to the view.
    _application.reset();
    _view.reset();
}

// With this default the starter skips the view's set-up and passes a null view to the application.
std::unique_ptr<IApplicationView> ApplicationStarter::createApplicationView(int, int) { return nullptr; }

std::unique_ptr<Application> ApplicationStarter::createApplication() { return std::make_unique<Application>(); }

void ApplicationStarter::onAddedToStage(Event&) {
    // Removed first, so that being put on the stage again does not build a second application.
    removeEventListener(Event::ADDED_TO_STAGE, this, &ApplicationStarter::onAddedToStage);
    initialize();
}

void ApplicationStarter::initialize() {
    _application = createApplication();
    _view = createApplicationView(getViewWidth(), getViewHeight());
    // The view gets the native stage before the application receives the view, so the application
    // can rely on its stage and size.
    if (_view) _view->initialize(&_nativeStage);
    _application->initialize(_view.get(), createApplicationConfigurator());
}

}  // namespace core::app

#pragma once
// The root object: once it is on the stage it creates the application and its
// view, initialises the view with the native stage and starts the application
// with the configurator. A subclass supplies the view and the configurator.
#include <memory>
#include <vector>

#include "platform/scene/Sprite.h"

namespace platform::display {
class NativeStage;
}

namespace core::app {

class Application;
class IApplicationConfigurator;
class IApplicationView;
namespace preloader {
class IApplicationPreloaderAction;
}

class ApplicationStarter : public platform::scene::Sprite {
public:
    using Actions = std::vector<std::shared_ptr<preloader::IApplicationPreloaderAction>>;

    explicit ApplicationStarter(platform::display::NativeStage& nativeStage);
    ~ApplicationStarter() override;

    // The view's minimum size.
    virtual int getViewWidth() const { return 300; }
    virtual int getViewHeight() const { return 300; }

    Application* application() const { return _application.get(); }
    IApplicationView* view() const { return _view.get(); }

protected:
    virtual void initialize();
    const Actions& getPreloaderActions() const { return _preloaderActions; }
    virtual IApplicationConfigurator* createApplicationConfigurator() { return nullptr; }
    virtual std::unique_ptr<IApplicationView> createApplicationView(int width, int height);
    virtual std::unique_ptr<Application> createApplication();

    platform::display::NativeStage& _nativeStage;
    Actions _preloaderActions;
    std::unique_ptr<IApplicationView> _view;
    std::unique_ptr<Application> _application;

private:
    void onAddedToStage(platform::events::Event& event);
};

}  // namespace core::app

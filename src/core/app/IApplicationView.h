#pragma once
// The application view: configures the native stage and creates the GPU
// scene; it dispatches "complete" once, when the scene's root sprite exists.
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace platform::display {
class GpuScene;
class NativeStage;
}  // namespace platform::display
namespace platform::scene {
class Sprite;
}

namespace core::app {

class IApplicationView : public platform::events::EventDispatcher {
public:
    virtual platform::display::NativeStage* nativeStage() const = 0;
    virtual void initialize(platform::display::NativeStage* stage) = 0;
    // Disposes the scene; an error from the scene is ignored.
    virtual void dispose() = 0;
    virtual void initializeScene() = 0;
    // Null before the scene is ready.
    virtual const std::shared_ptr<platform::scene::Sprite>& sceneView() const = 0;
    virtual bool sceneCreated() const = 0;
    virtual int stageHeight() const = 0;
    virtual int stageWidth() const = 0;
    // The GPU scene (null before initializeScene).
    virtual platform::display::GpuScene* scene() const = 0;
};

}  // namespace core::app

#pragma once
#include <memory>

#include "core/app/IApplicationView.h"

namespace core::app {

// Sets the native stage up (no-border scale, top-left, high quality, no tab
// navigation) and creates the GPU scene on the extended-baseline profile, else
// the baseline one, with anti-aliasing 8 and lost-context handling. When the
// scene's root exists it dispatches "complete" and, once every handler has
// returned, starts the scene.
class ApplicationView : public IApplicationView {
public:
    static constexpr int ANTI_ALIASING = 8;

    ApplicationView(int minWidth, int minHeight);
    ~ApplicationView() override;

    platform::display::NativeStage* nativeStage() const override { return _nativeStage; }
    void initialize(platform::display::NativeStage* stage) override;
    void dispose() override;
    void initializeScene() override;
    const std::shared_ptr<platform::scene::Sprite>& sceneView() const override { return _sceneView; }
    bool sceneCreated() const override { return _sceneView != nullptr; }
    int stageHeight() const override { return _stageHeight; }
    int stageWidth() const override { return _stageWidth; }
    platform::display::GpuScene* scene() const override { return _scene.get(); }

protected:
    void onRootCreated(platform::events::Event& event);

    platform::display::NativeStage* _nativeStage = nullptr;
    int _stageWidth = 0, _stageHeight = 0;
    int _minWidth, _minHeight;
    std::unique_ptr<platform::display::GpuScene> _scene;
    std::shared_ptr<platform::scene::Sprite> _sceneView;
};

}  // namespace core::app

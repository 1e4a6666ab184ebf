/*
 * Keeps the scene, its stage and the global layout data at the size of the native stage. Start-up,
 * scene-ready and scene-resize handling all end in resize(), which copes with being called too
 * early: without a native stage it does nothing, and without a scene it only records the size. The
 * scene-ready handler then calls it again to do the rest.
 */
#include "app/AndroidApplicationView.h"

#include <algorithm>

#include "app/AndroidApplicationConfigurator.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace app {

using platform::events::Event;
using zintaro::gameplay::board::utils::GameProperties;

AndroidApplicationView::AndroidApplicationView(int minWidth, int minHeight, AndroidApplicationConfigurator* config)
    : ApplicationView(minWidth, minHeight), _config(config) {
    // Subscribed before anyone else, so it runs first when the scene is ready.
    addEventListener(Event::COMPLETE, this, &AndroidApplicationView::onSceneComplete);
}

AndroidApplicationView::~AndroidApplicationView() {
    removeEventListener(Event::COMPLETE, this, &AndroidApplicationView::onSceneComplete);
    // This listener sits on the scene, not on the view, so it must be taken off before the view is
    // gone.
    if (_scene) _scene->removeEventListener(Event::RESIZE, this, &AndroidApplicationView::onSceneResize);
}

void AndroidApplicationView::initialize(platform::display::NativeStage* stage) {
    ApplicationView::initialize(stage);
    resize();
}

void AndroidApplicationView::onSceneComplete(Event&) {
    _scene->addEventListener(Event::RESIZE, this, &AndroidApplicationView::onSceneResize);
    resize();
}

void AndroidApplicationView::onSceneResize(Event&) { resize(); }

void AndroidApplicationView::resize() {
    if (!_nativeStage) return;
    // With a minimum of 1 x 1, a native stage reporting 0 x 0 gives 1 x 1, while 1080 x 1920 stays
    // as it is.
    _stageWidth = std::max(_minWidth, _nativeStage->stageWidth());
    _stageHeight = std::max(_minHeight, _nativeStage->stageHeight());
    if (!_scene || !_scene->stage()) return;
    _scene->setViewPort(_stageWidth, _stageHeight);
    // The layout factors first: setting the stage's size announces the resize,
    // and the panels that follow it read them.
    GameProperties::StageDimensions = {double(_stageWidth), double(_stageHeight)};
    if (_config) _config->setStage(platform::data::Value::ref<platform::display::NativeStage>(_nativeStage));
    GameProperties::updateScaleFactors();
    _scene->stage()->setSize(float(_stageWidth), float(_stageHeight));
    // Comes after setSize(), so the factor is read from the stage in its new state.
    core::assets::textureManager::util::AdvancedTexture::setContentScaleFactor(_scene->stage()->contentScaleFactor());
}

}  // namespace app

/*
 * Prepares the native stage and, in a second step, creates the GPU scene on it. initialize has to
 * come first, because initializeScene uses the stage and the size stored there. The scene then
 * reports its root through onRootCreated, which publishes the root, announces completion and
 * starts the scene.
 */
#include "core/app/ApplicationView.h"

#include <exception>

#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "platform/scene/Sprite.h"

namespace core::app {

using platform::events::Event;

ApplicationView::ApplicationView(int minWidth, int minHeight) : _minWidth(minWidth), _minHeight(minHeight) {}

ApplicationView::~ApplicationView() {
    if (_scene) _scene->removeEventListener(Event::ROOT_CREATED, this, &ApplicationView::onRootCreated);
}

void ApplicationView::initialize(platform::display::NativeStage* stage) {
    _nativeStage = stage;
    if (!stage) return;
    stage->scaleMode = "noBorder";
    stage->align = "TL";
    stage->quality = "high";
    stage->tabChildren = false;
    // The size is read once here and later given to the scene; nothing in this class follows a
    // change of the stage's size.
    _stageWidth = stage->stageWidth();
    _stageHeight = stage->stageHeight();
}

void ApplicationView::initializeScene() {
    // Without a stage no scene is made: scene() stays null and "complete" is not sent from here.
    if (!_nativeStage) return;
    _nativeStage->multitouchInputMode = "touchPoint";
    assets::textureManager::util::AdvancedTexture::setHandleLostContext(true);
    _scene = std::make_unique<platform::display::GpuScene>(*_nativeStage, _stageWidth, _stageHeight);
    _scene->setMultitouchEnabled(false);
    _scene->setHandleLostContext(true);
    _scene->setAntiAliasing(ANTI_ALIASING);
    _scene->addEventListener(Event::ROOT_CREATED, this, &ApplicationView::onRootCreated);
    _scene->setShowStats(false);
}

void ApplicationView::onRootCreated(Event&) {
    _scene->removeEventListener(Event::ROOT_CREATED, this, &ApplicationView::onRootCreated);
    // Set before the dispatch, so handlers of "complete" already find the root through
    // sceneView().
    _sceneView = _scene->root();
    dispatchEventWith(Event::COMPLETE);
    if (_scene) _scene->start();
}

void ApplicationView::dispose() {
    try {
        if (_scene) _scene->dispose();
    } catch (const std::exception&) {
        // An error of the scene while it is disposed is of no consequence.
    }
    // Released even when the scene threw, so sceneCreated() is false afterwards; scene() still
    // returns the scene object.
    _sceneView.reset();
}

}  // namespace core::app

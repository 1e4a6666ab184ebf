/*
 * Loads one atlas set by hand-driven time: the constructor starts the assets module and a batch,
 * then turns the loop until the batch reports completion or an error. The queue becomes the main
 * one before the module starts and is withdrawn after the module is destroyed.
 */
#include "support/PackageAtlases.h"

#include "core/assets/AtlasSet.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"

namespace testsupport {

PackageAtlases::PackageAtlases(int set) {
    platform::runtime::LoopQueue::setMain(&queue);
    core::assets::fileManager::UrlLoading::setPackageRoot(ZINTARO_PACKAGE_DIR);
    context.addModule(module);
    context.initialize(params);
    module->textures()->pauseCreateTextures(false);
    auto batch = core::assets::AtlasSet::batch(*module->textures(), module->resources(), set);
    bool ended = false;
    batch->addEventListener("complete", [&](platform::events::Event&) { loaded = ended = true; });
    batch->addEventListener("error", [&](platform::events::Event&) { ended = true; });
    batch->load();
    // The cap is 10000 turns of 25 ms, 250 s on the manual clock; `loaded` stays false after an
    // error or when the turns run out.
    for (int i = 0; i < 10000 && !ended; ++i) {
        clock.advance(25);
        queue.runTurn();
    }
}

PackageAtlases::~PackageAtlases() {
    module->destroy();
    platform::runtime::LoopQueue::setMain(nullptr);
}

}  // namespace testsupport

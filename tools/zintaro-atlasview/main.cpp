// zintaro-atlasview: loads one texture set's atlases through the assets module,
// a batch and the atlas loader, and shows one region or a frame sequence (the
// regions of a prefix, in frame order) for art review; or loads, draws and
// unloads the set again and again to show that textures and memory stay flat.
//
//   zintaro-atlasview --set 1|2 (--region NAME | --prefix P) --screenshot out.png [--package DIR]
//   zintaro-atlasview --set 1|2 --cycles N [--region NAME] [--package DIR]
//     after each cycle: cycle=K liveTextures=L rssMB=M; at the end the first,
//     lowest and highest figure and their spread over the first
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/app/ApplicationContext.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/AtlasSet.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Folders.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/Heap.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: zintaro-atlasview --set 1|2 (--region NAME | --prefix P) --screenshot out.png "
                 "[--package DIR]\n"
                 "       zintaro-atlasview --set 1|2 --cycles N [--region NAME] [--package DIR]\n");
    return 2;
}

// Runs the main loop until the batch answers; false (with the fault) on error.
bool loadSet(core::assets::textureManager::ITextureManager& textures,
             core::assets::resourceManager::IResourceManager* resources, int set, std::string& fault) {
    auto batch = core::assets::AtlasSet::batch(textures, resources, set);
    bool complete = false, failed = false;
    batch->addEventListener("complete", [&](platform::events::Event&) { complete = true; });
    batch->addEventListener("error", [&](platform::events::Event& e) {
        failed = true;
        fault = e.data()["text"].str();
    });
    batch->load();
    auto& loop = platform::runtime::LoopQueue::main();
    while (!complete && !failed) {
        loop.runTurn();
        if (!loop.pendingTasks()) {
            if (loop.nextTimerDueMs() < 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (!complete && fault.empty()) fault = "the batch never answered";
    return complete;
}

// Each cycle loads the set, draws one region of it and removes both atlases
// through the texture manager.
int runCycles(int set, int cycles, std::string region, core::assets::textureManager::ITextureManager& textures,
              core::assets::resourceManager::IResourceManager* resources, platform::render::Renderer& renderer, platform::runtime::GLWindow& window) {
    if (region.empty()) region = "star";
    platform::scene::Stage stage(480, 740, 0x404040);
    stage.setViewPort(480, 740);
    double first = 0, lowest = 0, highest = 0;
    for (int k = 1; k <= cycles; ++k) {
        std::string fault;
        if (!loadSet(textures, resources, set, fault)) {
            std::fprintf(stderr, "zintaro-atlasview: cycle %d: the atlases of set %d did not load: %s\n", k, set,
                         fault.c_str());
            return 1;
        }
        auto texture = textures.getTextureInAtlas(region);
        if (!texture) {
            std::fprintf(stderr, "zintaro-atlasview: no region %s in set %d\n", region.c_str(), set);
            return 1;
        }
        auto image = std::make_shared<platform::scene::Image>(texture);
        stage.addChild(image);
        renderer.renderStage(stage);
        window.swap();  // a whole frame, as the game draws it
        image->removeFromParent(true);
        image.reset();
        texture.reset();
        for (auto name : core::assets::AtlasSet::NAMES)
            textures.removeTextureAtlas(core::assets::AtlasSet::imagePath(name, set), true);
        const double rss = platform::runtime::Heap::residentMegabytes();
        if (k == 1) first = lowest = highest = rss;
        lowest = std::min(lowest, rss);
        highest = std::max(highest, rss);
        std::printf("cycle=%d liveTextures=%zu rssMB=%.0f\n", k, renderer.context().liveTextures(), rss);
        std::fflush(stdout);
    }
    // How far the figure strayed from the first cycle's.
    std::printf("cycles=%d firstMB=%.0f lowestMB=%.0f highestMB=%.0f spread=%.1f%%\n", cycles, first, lowest, highest,
                first > 0 ? (highest - lowest) / first * 100 : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int set = 0, cycles = 0;
    std::string region, prefix, screenshot, package;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--set")
            set = std::atoi(next().c_str());
        else if (a == "--region")
            region = next();
        else if (a == "--prefix")
            prefix = next();
        else if (a == "--screenshot")
            screenshot = next();
        else if (a == "--package")
            package = next();
        else if (a == "--cycles")
            cycles = std::atoi(next().c_str());
        else
            return usage();
    }
    if (set != 1 && set != 2) return usage();
    if (cycles < 0 || (cycles > 0 && (!prefix.empty() || !screenshot.empty()))) return usage();
    if (cycles == 0 && (region.empty() == prefix.empty() || screenshot.empty())) return usage();

    std::string error;
    auto window = platform::runtime::GLWindow::open({480, 740, false, true, false}, &error);
    if (!window) {
        std::fprintf(stderr, "zintaro-atlasview: no GL context: %s\n", error.c_str());
        return 1;
    }
    auto renderer = platform::render::Renderer::createGL();
    core::assets::fileManager::UrlLoading::setPackageRoot(platform::runtime::Folders::findPackage(package));

    core::app::ApplicationContext context;
    auto module = std::make_shared<core::assets::AssetsModule>();
    context.addModule(module);
    platform::data::Dict params;
    context.initialize(params);
    auto& textures = *module->textures();
    textures.pauseCreateTextures(false);

    if (cycles > 0) {
        int rc = runCycles(set, cycles, region, textures, module->resources(), *renderer, *window);
        module->destroy();
        return rc;
    }

    std::string fault;
    if (!loadSet(textures, module->resources(), set, fault)) {
        std::fprintf(stderr, "zintaro-atlasview: the atlases of set %d did not load: %s\n", set, fault.c_str());
        return 1;
    }

    std::vector<std::shared_ptr<platform::texture::Texture>> shown;
    if (!region.empty()) {
        if (auto t = textures.getTextureInAtlas(region)) shown.push_back(t);
    } else {
        textures.getTextures(prefix, shown);
    }
    if (shown.empty()) {
        std::fprintf(stderr, "zintaro-atlasview: no region %s%s in set %d\n", region.empty() ? "beginning with " : "",
                     region.empty() ? prefix.c_str() : region.c_str(), set);
        return 1;
    }

    // Frames in a row, wrapping at eight, each at its own size.
    float cellW = 0, cellH = 0;
    for (auto& t : shown) {
        cellW = std::max(cellW, t->frameWidth());
        cellH = std::max(cellH, t->frameHeight());
    }
    int columns = int(std::min<size_t>(shown.size(), 8));
    int rows = int((shown.size() + 7) / 8);
    // The sheet is fitted into the window (never enlarged).
    float sheetW = cellW * float(columns), sheetH = cellH * float(rows);
    float fit = std::min({1.0f, 480.0f / std::max(1.0f, sheetW), 740.0f / std::max(1.0f, sheetH)});
    int width = std::max(1, int(std::ceil(sheetW * fit)));
    int height = std::max(1, int(std::ceil(sheetH * fit)));
    platform::scene::Stage stage(480, 740, 0x404040);
    stage.setViewPort(480, 740);
    auto sheet = std::make_shared<platform::scene::Sprite>();
    sheet->setScale(fit);
    stage.addChild(sheet);
    for (size_t i = 0; i < shown.size(); ++i) {
        auto image = std::make_shared<platform::scene::Image>(shown[i]);
        image->setPosition(float(i % 8) * cellW, float(i / 8) * cellH);
        sheet->addChild(image);
    }
    renderer->renderStage(stage);
    if (!renderer->saveScreenshot(screenshot, &error)) {
        std::fprintf(stderr, "zintaro-atlasview: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu region(s) of set %d shown in %s (%d x %d)\n", shown.size(), set, screenshot.c_str(), width, height);
    module->destroy();
    return 0;
}

// zintaro-atlasview: loads one texture set's atlases through the assets module,
// a batch and the atlas loader, and shows one region or a frame sequence (the
// regions of a prefix, in frame order) for art review.
//
//   zintaro-atlasview --set 1|2 (--region NAME | --prefix P) --screenshot out.png [--package DIR]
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
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: zintaro-atlasview --set 1|2 (--region NAME | --prefix P) --screenshot out.png "
                 "[--package DIR]\n");
    return 2;
}

std::string findPackage(const std::string& given) {
    if (!given.empty()) return given;
    fs::path exe = platform::runtime::Folders::executableFolder();
    for (fs::path p : {exe / "package", exe / ".." / "package", exe / ".." / ".." / "package"})
        if (fs::is_directory(p / "assets")) return fs::weakly_canonical(p).string();
    return "package";
}

}  // namespace

int main(int argc, char** argv) {
    int set = 0;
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
        else
            return usage();
    }
    if ((set != 1 && set != 2) || region.empty() == prefix.empty() || screenshot.empty()) return usage();

    std::string error;
    auto window = platform::runtime::GLWindow::open({480, 740, false, true, false}, &error);
    if (!window) {
        std::fprintf(stderr, "zintaro-atlasview: no GL context: %s\n", error.c_str());
        return 1;
    }
    auto renderer = platform::render::Renderer::createGL();
    core::assets::fileManager::UrlLoading::setPackageRoot(findPackage(package));

    core::app::ApplicationContext context;
    auto module = std::make_shared<core::assets::AssetsModule>();
    context.addModule(module);
    platform::data::Dict params;
    context.initialize(params);
    auto& textures = *module->textures();
    textures.pauseCreateTextures(false);

    auto batch = core::assets::AtlasSet::batch(textures, module->resources(), set);
    bool complete = false, failed = false;
    std::string fault;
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
    if (!complete) {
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

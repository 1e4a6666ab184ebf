// Loading and uploading both atlases of each texture set through the real
// chain (package files, batch, atlas loader, texture manager), and region
// lookups by name across both atlases.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/assets/AtlasSet.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/LoopQueue.h"

using namespace core::assets;

namespace {

// Times loading through a Loaded, whose constructor turns its own queue and clock by hand until
// the atlas batch ends and whose destructor tears everything down, so a load pass includes
// building and teardown. The lookup benchmark keeps one Loaded of set 1 and times only searches by
// name. Both call Gpu::get() first, so that one renderer, GL or else headless, is created before
// any texture is loaded and is shared by the whole process.
struct Gpu {
    std::unique_ptr<platform::runtime::GLWindow> window;
    std::unique_ptr<platform::render::Renderer> renderer;
    Gpu() {
        window = platform::runtime::GLWindow::open({480, 740, false, true, false});
        renderer = window ? platform::render::Renderer::createGL() : platform::render::Renderer::createHeadless();
    }
    static Gpu& get() {
        static Gpu gpu;
        return gpu;
    }
};

struct Loaded {
    // Declaration order matters: the queue takes the clock's address, and the managers take the
    // addresses of those above them.
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue{&clock};
    fileManager::FileManager files;
    resourceManager::ResourceManager resources{&files};
    std::shared_ptr<textureManager::TextureManager> textures =
        std::make_shared<textureManager::TextureManager>(&resources, &files);

    explicit Loaded(int set) {
        platform::runtime::LoopQueue::setMain(&queue);
        fileManager::UrlLoading::setPackageRoot(ZINTARO_PACKAGE_DIR);
        files.initialize();
        resources.initialize();
        textures->initialize(25, 256);
        auto batch = AtlasSet::batch(*textures, &resources, set);
        bool done = false;
        // Success and failure both end the wait; ok tells them apart afterwards by looking for the
        // atlas.
        batch->addEventListener("complete", [&](platform::events::Event&) { done = true; });
        batch->addEventListener("error", [&](platform::events::Event&) { done = true; });
        batch->load();
        // The bound keeps a batch that never reports from hanging the run: after 10000 turns the
        // clock has advanced 250000 and ok stays false.
        for (int i = 0; i < 10000 && !done; ++i) {
            clock.advance(25);
            queue.runTurn();
        }
        ok = done && textures->isTextureAtlas(AtlasSet::imagePath("game-atlas", set));
    }
    ~Loaded() {
        // The textures are destroyed while the main queue is still set.
        textures->destroy();
        platform::runtime::LoopQueue::setMain(nullptr);
    }
    bool ok = false;
};

void BM_LoadAndUploadSet(benchmark::State& state) {
    Gpu::get();
    int set = int(state.range(0));
    for (auto _ : state) {
        Loaded loaded(set);
        if (!loaded.ok) {
            state.SkipWithError("the atlases did not load");
            return;
        }
        benchmark::DoNotOptimize(loaded.textures->sizeTextures());
    }
    state.SetLabel(Gpu::get().window ? "GL" : "headless");
}
BENCHMARK(BM_LoadAndUploadSet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetTextureInAtlas(benchmark::State& state) {
    Gpu::get();
    Loaded loaded(1);
    if (!loaded.ok) {
        state.SkipWithError("the atlases did not load");
        return;
    }
    std::vector<std::string> names;
    for (auto name : AtlasSet::NAMES)
        for (auto& n : loaded.textures->getTextureAtlas(AtlasSet::imagePath(name, 1))->getNames()) names.push_back(n);
    // Adds a lookup meant to find nothing, so the cost of a miss is part of the average.
    names.push_back("no-such-region");
    for (auto _ : state)
        for (auto& n : names) benchmark::DoNotOptimize(loaded.textures->getTextureInAtlas(n));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
}
BENCHMARK(BM_GetTextureInAtlas);

}  // namespace

BENCHMARK_MAIN();

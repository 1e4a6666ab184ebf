// The GUI toolkit on the package's set-1 atlases (headless renderer): laying
// out a 60-character text in a bitmap-font text field, and building the
// level-completed layout into a new container.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/assets/AtlasSet.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/GuiBuilder.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "support/PackageAtlases.h"

using core::ui::components::textfield::QovBitmapFont;
using core::ui::components::textfield::QovTextField;

namespace {

// Times text layout and GUI building on one Rig, which loads the atlases and registers the bitmap
// font once and is then shared by both benchmarks. Each checks the rig's ok flag before it starts,
// and files are read and parsed before the timed loop. This helper does not report a file it can't
// open: the result is just an empty string, left for the parser to judge.
std::string readPackageFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(ZINTARO_PACKAGE_DIR) / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rig {
    // Must stay the first member: context refers into it and ok copies its loaded flag, and
    // members are initialised in the order they are declared.
    testsupport::PackageAtlases atlases{1};
    core::app::ApplicationContext& context = atlases.context;
    bool ok = atlases.loaded;

    Rig() {
        auto& textures = *atlases.module->textures();
        std::string path = "assets/config/fonts/1x/berlin-sans-demi-white.xml", error;
        auto font = QovBitmapFont::fromXml(textures.getTextureAtlas(core::assets::AtlasSet::imagePath("game-atlas", 1)),
                                           readPackageFile(path), path, &error);
        // A missing font makes the whole rig unusable, so the layout benchmark is skipped as well,
        // although its message names only the atlases.
        if (!font) ok = false;
        else QovTextField::registerBitmapFont(std::shared_ptr<QovBitmapFont>(std::move(font)));
    }
    static Rig& get() {
        static Rig rig;
        return rig;
    }
};


void BM_RelayoutSixtyCharacters(benchmark::State& state) {
    Rig& rig = Rig::get();
    if (!rig.ok) return state.SkipWithError("the package's atlases or font did not load");
    // Two texts of 60 characters, wrapped over three lines of a 300 x 120 box.
    const std::string texts[2] = {"Clear all the Ancient Symbols before your moves run out now!",
                                  "Break all the Masks and free every caged tile to win this..."};
    QovTextField field(300, 120, texts[0], "berlin-sans-demi-white", 24);
    size_t i = 0;
    for (auto _ : state) {
        // The field was built with texts[0] and the index is raised before use, so the passes set
        // texts[1], texts[0], texts[1] and so on. The text differs from the current one each time.
        field.setText(texts[++i % 2]);
        // Called in the loop so that the layout work falls inside the timed pass.
        field.redraw();
        benchmark::DoNotOptimize(field.numChildren());
    }
}
BENCHMARK(BM_RelayoutSixtyCharacters);

void BM_BuildLevelCompleted(benchmark::State& state) {
    Rig& rig = Rig::get();
    if (!rig.ok) return state.SkipWithError("the package's atlases did not load");
    const std::string path = std::string(core::ui::guiSystem::GuiLayout::GUI_PATH) + "level_completed.xml";
    pugi::xml_document doc;
    std::string error;
    if (!core::ui::guiSystem::GuiLayout::parse(readPackageFile(path), path, doc, &error))
        return state.SkipWithError(error.c_str());
    core::ui::guiSystem::GuiBuilder builder(rig.context);
    for (auto _ : state) {
        // Each pass builds into an empty container, so nothing piles up from earlier passes;
        // creating and disposing of it are part of the time.
        auto container = std::make_shared<platform::scene::Sprite>();
        auto built = builder.buildUI(doc, *container, 1, path);
        benchmark::DoNotOptimize(built.size());
        container->dispose();
    }
}
BENCHMARK(BM_BuildLevelCompleted);

}  // namespace

BENCHMARK_MAIN();

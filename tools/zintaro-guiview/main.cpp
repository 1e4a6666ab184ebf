// zintaro-guiview: builds one GUI layout of the package into a panel the way
// the screens do (content scaled to the 480 x 740 canvas and centred, the
// layout built at the texture-set index and shown at 1 / index, over the
// background and a dimming scrim), or shows the six bitmap fonts' sample
// texts, and saves a screenshot for review.
//
//   zintaro-guiview --layout NAME [--size WxH] [--package DIR] --screenshot out.png
//   zintaro-guiview --fonts [--size WxH] [--package DIR] --screenshot out.png
//
// NAME is the layout's file name without ".xml" ("pause_popup"). A layout
// that cannot be built (not XML, a region in no atlas, a number out of
// range) exits 1 with the error naming the file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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
#include "core/eventbus/EventBusModule.h"
#include "core/fsm/FSMModule.h"
#include "core/panels/Panel.h"
#include "core/panels/panelManager/PanelManager.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/GuiBuilder.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Folders.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"

namespace fs = std::filesystem;
using core::ui::components::textfield::QovBitmapFont;
using core::ui::components::textfield::QovTextField;

namespace {

// Renders a single GUI layout, or a sheet of font samples, to an image file. main() checks the
// arguments and parses the layout before it opens a window, then loads the atlases of one texture
// set, registers the fonts if they are wanted and opens a ReviewPanel. The panel gets its input
// through g_review and builds the scene in assetsLoaded(); problems found there come back through
// the same Review. Everything the Review points to must therefore be set before the panel opens
// and stay alive until it is closed.
constexpr float CANVAS_W = 480, CANVAS_H = 740;

// Returns 2 so that main() can write "return usage()"; failures after the arguments are accepted
// return 1.
int usage() {
    std::fprintf(stderr,
                 "usage: zintaro-guiview --layout NAME [--size WxH] [--package DIR] --screenshot out.png\n"
                 "       zintaro-guiview --fonts [--size WxH] [--package DIR] --screenshot out.png\n");
    return 2;
}

// False only when the file cannot be opened, and out is then left alone. An empty file gives true
// and an empty text. Binary mode keeps the bytes as they are on disk.
bool readText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// What a review shows, built when the panel opens.
struct Review {
    // Relative to the package root; it also names the file in messages. Stays empty when the fonts
    // are shown.
    std::string layoutPath;
    pugi::xml_document layout;
    // Borrowed pointers: main() sets both before it opens the panel, and the objects behind them
    // are not owned here.
    core::ui::guiSystem::GuiBuilder* builder = nullptr;
    core::assets::textureManager::ITextureManager* textures = nullptr;
    int set = 1;
    bool fonts = false;
    // Filled by buildUI() and read by main() after the panel opens; one entry is enough to fail
    // the run.
    std::vector<std::string> problems;
};
// ReviewPanel has only the constructors of Panel, which leave no room for a Review, so it is
// reached through this pointer.
Review* g_review = nullptr;

const char* SAMPLE_TEXT = "Zintaro! Réussi, ça déjà?\n¡Más! Übung, Schön, più già.";
const char* SAMPLE_NUMBERS = "0123456789 +5 -3 1/2 4:05 x3 75%";

// A screen as the game's screens are built: a background scaled to cover the
// stage, a dimming scrim, and a content layer scaled to fit the 480 x 740
// canvas and centred, holding the body at the canvas centre built at the
// texture-set index and shown at its reciprocal.
class ReviewPanel : public core::panels::Panel {
public:
    using Panel::Panel;

protected:
    void assetsLoaded() override {
        Panel::assetsLoaded();
        Review& r = *g_review;
        float w = float(panelWidth()), h = float(panelHeight());
        // s fits the whole canvas into the panel and b covers the panel with it. A 960 x 740 panel
        // has the ratios 2 and 1, so s = 1 and b = 2.
        float s = std::min(w / CANVAS_W, h / CANVAS_H), b = std::max(w / CANVAS_W, h / CANVAS_H);
        // Without a background picture the panel is still built, just with nothing behind the
        // scrim.
        if (auto picture = r.textures->getTextureInAtlas("background")) {
            auto background = std::make_shared<platform::scene::Image>(picture);
            // The picture comes from the chosen texture set, so its index is divided out, as it is
            // for the body below.
            background->setScale(b / float(r.set));
            // Centred across but aligned to the bottom edge, so any surplus height is cut off at
            // the top. In the 960 x 740 case x = 0 and y = 740 - 1480 = -740.
            background->setPosition((w - CANVAS_W * b) / 2, h - CANVAS_H * b);
            addChild(background);
        }
        // Sized to the panel, not to the canvas. Being added between background and content, it
        // dims the one and leaves the other bright.
        auto scrim = std::make_shared<platform::scene::Quad>(w, h, 0x000000);
        scrim->setAlpha(0.5f);
        addChild(scrim);
        auto content = std::make_shared<platform::scene::Sprite>();
        content->setScale(s);
        // Splits the space left over evenly: at 960 x 740 the content starts at x = (960 - 480) /
        // 2 = 240 and y = 0.
        content->setPosition((w - CANVAS_W * s) / 2, (h - CANVAS_H * s) / 2);
        addChild(content);
        auto body = std::make_shared<platform::scene::Sprite>();
        body->setPosition(CANVAS_W / 2, CANVAS_H / 2);
        content->addChild(body);
        auto built = std::make_shared<platform::scene::Sprite>();
        if (r.fonts) buildFonts(*built, r);
        else r.builder->buildUI(r.layout, *built, float(r.set), r.layoutPath, &r.problems);
        // Measured in the sprite's own coordinates, the same ones the pivot uses, and only after
        // its children are in place. With x = -10 and width 200 the pivot is at 90, so the middle
        // of what was built lands on the canvas centre, whatever the layout's own origin is.
        platform::scene::Rectangle bounds = built->getBounds(built.get());
        built->setPivotX(bounds.x + bounds.width / 2);
        built->setPivotY(bounds.y + bounds.height / 2);
        // Undoes the enlargement from building at the set index: at set 2 a length of 200 is shown
        // as 100 canvas units.
        built->setScale(1.0f / float(r.set));
        body->addChild(built);
    }

private:
    static void buildFonts(platform::scene::Sprite& into, Review& r) {
        const char* faces[] = {"berlin-sans-demi",        "berlin-sans-demi-small", "berlin-sans-demi-white",
                               "berlin-sans-demi-yellow", "level-numbers-white",    "level-numbers-yellow"};
        // All sizes are multiplied by k because the caller shows the result at 1 / set. A face
        // takes 24 + 90 = 114 units, so six take 684 and fit the canvas height of 740.
        float y = 0, k = float(r.set);
        for (const char* face : faces) {
            // rfind with position 0 can only match at the start, which makes this a prefix test.
            // The level-number faces get the digits, the others the accented text.
            bool numbers = std::string(face).rfind("level-numbers", 0) == 0;
            auto name = std::make_shared<platform::scene::TextField>(440 * k, 22 * k, face, "Verdana", 16 * k,
                                                                     0xFFFFFF);
            name->setHAlign("left");
            name->setPosition(0, y);
            into.addChild(name);
            y += 24 * k;
            auto sample = std::make_shared<QovTextField>(440 * k, 84 * k, numbers ? SAMPLE_NUMBERS : SAMPLE_TEXT,
                                                         face, 26 * k);
            sample->setHAlign("left");
            sample->setVAlign("top");
            sample->setPosition(0, y);
            into.addChild(sample);
            y += 90 * k;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string layoutName, screenshot, package;
    int width = 480, height = 740;
    bool fonts = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Gives an empty string when no argument is left. For --size that makes sscanf fail and
        // leads to usage().
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--layout") layoutName = next();
        else if (a == "--fonts") fonts = true;
        else if (a == "--screenshot") screenshot = next();
        else if (a == "--package") package = next();
        else if (a == "--size") {
            if (std::sscanf(next().c_str(), "%dx%d", &width, &height) != 2) return usage();
        } else return usage();
    }
    // The comparison is true when both --fonts and --layout are given and also when neither is, so
    // exactly one of them has to be there.
    if (screenshot.empty() || fonts == !layoutName.empty()) return usage();
    if (width < 16 || height < 16 || width > 4096 || height > 4096) return usage();
    // A plain file name: nothing outside the layout folder.
    if (!fonts && (layoutName.find('/') != std::string::npos || layoutName.find('\\') != std::string::npos ||
                   layoutName.find("..") != std::string::npos)) {
        std::fprintf(stderr, "zintaro-guiview: %s is not a layout name\n", layoutName.c_str());
        return 2;
    }

    // The game's rule for the texture set: 2 when the longer side over 1152 is at least 1.5.
    const int set = float(std::max(width, height)) / 1152.0f >= 1.5f ? 2 : 1;
    const std::string root = platform::runtime::Folders::findPackage(package);
    Review review;
    // 1728 pixels on the longer side give exactly 1.5 and set 2, 1727 give set 1. The default 480
    // x 740 uses set 1.
    review.set = set;
    review.fonts = fonts;
    g_review = &review;
    if (!fonts) {
        review.layoutPath = std::string(core::ui::guiSystem::GuiLayout::GUI_PATH) + layoutName + ".xml";
        std::string text, error;
        // Reading and parsing come before the window and the atlases, so a bad layout fails
        // without a GL context.
        if (!readText(fs::path(root) / review.layoutPath, text)) {
            std::fprintf(stderr, "zintaro-guiview: %s: cannot be read\n", review.layoutPath.c_str());
            return 1;
        }
        if (!core::ui::guiSystem::GuiLayout::parse(text, review.layoutPath, review.layout, &error)) {
            std::fprintf(stderr, "zintaro-guiview: %s\n", error.c_str());
            return 1;
        }
    }

    std::string error;
    // Not used again by name, but it has to live on: the renderer works in its GL context. Being
    // declared first, it is destroyed after the renderer.
    auto window = platform::runtime::GLWindow::open({width, height, false, true, false}, &error);
    if (!window) {
        std::fprintf(stderr, "zintaro-guiview: no GL context: %s\n", error.c_str());
        return 1;
    }
    auto renderer = platform::render::Renderer::createGL();
    // Set before the batch below starts to load files.
    core::assets::fileManager::UrlLoading::setPackageRoot(root);

    core::app::ApplicationContext context;
    // The pointer is kept because the texture and resource managers are taken from it and
    // destroy() is called on it at the end.
    auto assets = std::make_shared<core::assets::AssetsModule>();
    context.addModule(assets);
    context.addModule(std::make_shared<core::poolmanager::PoolManagerModule>());
    context.addModule(std::make_shared<core::eventbus::EventBusModule>());
    context.addModule(std::make_shared<core::fsm::FSMModule>());
    platform::data::Dict params;
    // No loop turn follows before textures() is used, so this relies on the managers being there
    // when the call returns.
    context.initialize(params);
    auto& textures = *assets->textures();
    textures.pauseCreateTextures(false);
    review.textures = &textures;

    auto batch = core::assets::AtlasSet::batch(textures, assets->resources(), set);
    bool complete = false, failed = false;
    std::string fault;
    // Both listeners are attached before load() and write to locals of main(), which the loop
    // below watches.
    batch->addEventListener("complete", [&](platform::events::Event&) { complete = true; });
    batch->addEventListener("error", [&](platform::events::Event& e) {
        failed = true;
        fault = e.data()["text"].str();
    });
    batch->load();
    auto& loop = platform::runtime::LoopQueue::main();
    while (!complete && !failed) {
        loop.runTurn();
        // With tasks still pending the next turn runs at once. Otherwise only a timer can bring
        // progress, and if none is set the loop gives up instead of waiting forever.
        if (!loop.pendingTasks()) {
            if (loop.nextTimerDueMs() < 0) break;
            // Keeps the loop from spinning at full load until the timer is due.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Covers both the error event and the loop that gave up; in the second case fault is empty.
    if (!complete) {
        std::fprintf(stderr, "zintaro-guiview: the atlases of set %d did not load: %s\n", set, fault.c_str());
        return 1;
    }
    // Needs the loaded atlas and must be done before the panel opens, because buildFonts() asks
    // for the fonts by face name. The faces here have to match its list.
    if (fonts) {
        auto atlas = textures.getTextureAtlas(core::assets::AtlasSet::imagePath("game-atlas", set));
        for (const char* face : {"berlin-sans-demi", "berlin-sans-demi-small", "berlin-sans-demi-white",
                                 "berlin-sans-demi-yellow", "level-numbers-white", "level-numbers-yellow"}) {
            // At set 2 the last face is read from assets/config/fonts/2x/level-numbers-yellow.xml.
            std::string path = "assets/config/fonts/" + std::to_string(set) + "x/" + face + ".xml", text;
            if (!readText(fs::path(root) / path, text)) {
                std::fprintf(stderr, "zintaro-guiview: %s: cannot be read\n", path.c_str());
                return 1;
            }
            auto font = QovBitmapFont::fromXml(atlas, text, path, &error);
            if (!font) {
                std::fprintf(stderr, "zintaro-guiview: %s\n", error.c_str());
                return 1;
            }
            QovTextField::registerBitmapFont(std::shared_ptr<QovBitmapFont>(std::move(font)));
        }
    }

    core::ui::guiSystem::GuiBuilder builder(context);
    review.builder = &builder;
    platform::scene::Stage stage(float(width), float(height), 0x202020);
    // Stage and viewport have the same size, so one stage unit is one pixel of the screenshot.
    stage.setViewPort(width, height);
    auto root_ = std::make_shared<platform::scene::Sprite>();
    stage.addChild(root_);
    core::panels::panelManager::PanelManager panels(context);
    panels.setDisplayContainer(*root_, width, height);
    panels.registerPanel("ReviewPanel", core::panels::panelManager::PanelKind::of<ReviewPanel>());
    // The scene has to be complete when this returns: the problems are read and the stage is drawn
    // with no loop turn in between.
    panels.open("ReviewPanel");
    // Stops before the drawing, so a layout with problems leaves no new screenshot behind.
    if (!review.problems.empty()) {
        for (auto& p : review.problems) std::fprintf(stderr, "zintaro-guiview: %s\n", p.c_str());
        return 1;
    }
    renderer->renderStage(stage);
    if (!renderer->saveScreenshot(screenshot, &error)) {
        std::fprintf(stderr, "zintaro-guiview: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s of set %d shown in %s (%d x %d)\n", fonts ? "the six fonts" : review.layoutPath.c_str(), set,
                screenshot.c_str(), width, height);
    // Taken down from the user to the used: the panel first, then what is left on the stage, and
    // last the assets whose textures they showed.
    panels.closeByName("ReviewPanel");
    stage.removeChildren(0, -1, true);
    assets->destroy();
    return 0;
}
